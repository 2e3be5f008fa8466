// AAX_IString with the virtual table Microsoft's compiler gives it, for MinGW-w64 builds (read
// through AaxMinGWPrelude.h, before any SDK header).
//
// AAX hosts are built with Microsoft's compiler, and host and plug-in call each other's strings
// through this table. Declared as the SDK declares it, MinGW lays it out differently: two slots
// for the virtual destructor where Microsoft's compiler has one, and the two operator= overloads
// the other way round, so every call would reach the wrong method. This declaration has the same
// methods in Microsoft's slots: slot 0 holds a placeholder where that compiler puts its deleting
// destructor, and the overloads come in the order it gives them (it groups overloads of one name
// and reverses their declared order). The destructor is protected and not virtual: neither side
// deletes the other's string, and code that tried to delete one through this interface would not
// compile. The SDK says the interface never changes; defining its header's include guard here
// leaves every later inclusion of that header a no-op, and the SDK's files unmodified.

#ifndef TARNOVELL_AAX_MSVC_STRING_H
#define TARNOVELL_AAX_MSVC_STRING_H

#if defined(__MINGW32__) && !defined(_MSC_VER)

#ifdef AAX_ISTRING_H
#error "The SDK's AAX_IString.h was read before the MSVC-layout declaration: force-include AaxMinGWPrelude.h"
#endif
#define AAX_ISTRING_H

#include <stdint.h>

class AAX_IString
{
public:
    // Slot 0, the deleting destructor of Microsoft's table. Only a host that deleted a string it
    // does not own would call it; doing nothing there leaves the plug-in's memory intact.
    virtual void* msvcDeletingDestructorSlot (unsigned int) { return this; }

    virtual uint32_t Length() const = 0;
    virtual uint32_t MaxLength() const = 0;

    virtual const char* Get() const = 0;
    virtual void Set (const char* iString) = 0;

    virtual AAX_IString& operator= (const char* iString) = 0;
    virtual AAX_IString& operator= (const AAX_IString& iOther) = 0;

protected:
    ~AAX_IString() = default;
};

#endif

#endif
