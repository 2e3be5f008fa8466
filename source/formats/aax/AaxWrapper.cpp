// The framework's own AAX wrapper (the effect description, JuceAAX_Processor and JuceAAX_GUI),
// compiled with this plug-in's settings. The build names the wrapper's file, so that it can compile
// it from a build-tree mirror when the framework package locks it out.

#include <AAX_Enums.h>

#if TARNOVELL_AAX_DEFINE_RESERVED_STEM_FORMATS
// The wrapper still names three reserved stem formats that this SDK no longer has. Stem-format
// indices 15 to 17 belong to no format of the SDK, so no real format can ever match them.
#define AAX_eStemFormat_Reserved_1 static_cast<AAX_EStemFormat> (AAX_STEM_FORMAT (15, 0))
#define AAX_eStemFormat_Reserved_2 static_cast<AAX_EStemFormat> (AAX_STEM_FORMAT (16, 0))
#define AAX_eStemFormat_Reserved_3 static_cast<AAX_EStemFormat> (AAX_STEM_FORMAT (17, 0))
#endif

// The wrapper's effect description goes in under another name: the SDK calls ours
// (HostCollectionCheck.cpp), which checks the host's collection and then calls the wrapper's.
#define GetEffectDescriptions getFrameworkEffectDescriptions
#include TARNOVELL_AAX_WRAPPER
#undef GetEffectDescriptions
