// Forced in front of every source that sees the AAX SDK in a MinGW-w64 build (g++ -include).
//
// The SDK's base-types header picks the platform from the compiler and knows Windows only with
// Microsoft's compiler; for GCC on Windows it stops with "Unknown platform". Presenting GCC as that
// compiler on x64 for the length of that one header selects its 64-bit Windows branch, which
// describes the same types and calling conventions, and leaves the SDK's files unmodified. The
// header's include guard keeps every later inclusion a no-op.
//
// MinGW's own headers are read first, so that they configure themselves for GCC, not for the
// compiler named here.

#ifndef TARNOVELL_AAX_MINGW_PRELUDE_H
#define TARNOVELL_AAX_MINGW_PRELUDE_H

#if defined(__MINGW32__) && !defined(_MSC_VER)
#include <_mingw.h>
#include <stddef.h>

#define _MSC_VER 1920
#define _M_AMD64 100
#include "acfbasetypes.h"
#undef _M_AMD64
#undef _MSC_VER
#endif

#endif
