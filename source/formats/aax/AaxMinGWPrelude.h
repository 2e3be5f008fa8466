// Forced in front of every source that sees the AAX SDK in a MinGW-w64 build (g++ -include).
//
// The SDK's base-types header picks the platform from the compiler and knows Windows only with
// Microsoft's compiler; for GCC on Windows it stops with "Unknown platform". Presenting GCC as that
// compiler on x64 for the length of that one header selects its 64-bit Windows branch, which
// describes the same types and calling conventions, and leaves the SDK's files unmodified. The
// header's include guard keeps every later inclusion a no-op.
//
// It also gives the SDK's string interface the layout AAX hosts expect (AaxMsvcString.h) and
// refuses a build whose MIDI would go through interfaces that have no such layout here.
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

// The string interface every AAX host calls, laid out as Microsoft's compiler lays it out.
#include "AaxMsvcString.h"

// The host's MIDI nodes, the transport a node hands out, and DMA objects have virtual tables that
// also differ between the two compilers, and no layout of them is given here. The framework's
// wrapper takes MIDI nodes only for a plug-in with MIDI in or out, and uses no DMA (its own
// transport is the SDK library's, which reaches the host through a table both compilers agree on);
// a plug-in with MIDI must be built with Microsoft's compiler or clang-cl.
#if (defined(JucePlugin_WantsMidiInput) && JucePlugin_WantsMidiInput) ||                                               \
    (defined(JucePlugin_ProducesMidiOutput) && JucePlugin_ProducesMidiOutput) ||                                       \
    (defined(JucePlugin_IsMidiEffect) && JucePlugin_IsMidiEffect)
#error                                                                                                                 \
    "A MinGW-w64 AAX build cannot take MIDI in or out: AAX_IMIDINode, AAX_ITransport and AAX_IDma would have MinGW's virtual tables, which AAX hosts cannot call. Build the AAX plug-in with Microsoft's compiler or clang-cl."
#endif
#endif

#endif
