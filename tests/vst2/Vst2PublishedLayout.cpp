// The 64-bit offsets of the VST 2.4 records as the interface publishes them. Hosts and plug-ins
// built elsewhere read these fields at these offsets, so our layer must put them there too.

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <cstddef>

// The checks below hold only where pointers are 8 bytes wide, so a 32-bit build stops at this
// assertion before any offset is compared.
static_assert (sizeof (void*) == 8, "the published offsets below are those of 64-bit systems");

// The five function pointers sit 8 bytes apart from offset 8, so a 64-bit host finds each callback
// in the same place.
static_assert (offsetof (AEffect, magic) == 0 && offsetof (AEffect, dispatcher) == 8 &&
               offsetof (AEffect, process) == 16 && offsetof (AEffect, setParameter) == 24 &&
               offsetof (AEffect, getParameter) == 32);
// The four counts are 4 bytes apart from 40 to 52, and the two reserved fields at 64 and 72 are 8
// bytes each.
static_assert (offsetof (AEffect, numPrograms) == 40 && offsetof (AEffect, numParams) == 44 &&
               offsetof (AEffect, numInputs) == 48 && offsetof (AEffect, numOutputs) == 52 &&
               offsetof (AEffect, flags) == 56 && offsetof (AEffect, resvd1) == 64 && offsetof (AEffect, resvd2) == 72);
// The four 32-bit fields run 80 to 92, and the two pointer fields that follow are 8 bytes apart.
static_assert (offsetof (AEffect, initialDelay) == 80 && offsetof (AEffect, realQualities) == 84 &&
               offsetof (AEffect, offQualities) == 88 && offsetof (AEffect, ioRatio) == 92 &&
               offsetof (AEffect, object) == 96 && offsetof (AEffect, user) == 104);
// With future at 136 and the record 192 bytes long, future takes the last 56 bytes.
static_assert (offsetof (AEffect, uniqueID) == 112 && offsetof (AEffect, version) == 116 &&
               offsetof (AEffect, processReplacing) == 120 && offsetof (AEffect, processDoubleReplacing) == 128 &&
               offsetof (AEffect, future) == 136 && sizeof (AEffect) == 192);

static_assert (offsetof (VstEvents, reserved) == 8 && offsetof (VstEvents, events) == 16);
// midiData starts at 24 and detune at 28, so midiData spans 4 bytes, and noteOffVelocity directly
// follows detune.
static_assert (offsetof (VstMidiEvent, noteLength) == 16 && offsetof (VstMidiEvent, midiData) == 24 &&
               offsetof (VstMidiEvent, detune) == 28 && offsetof (VstMidiEvent, noteOffVelocity) == 29);
static_assert (offsetof (VstMidiSysexEvent, dumpBytes) == 16 && offsetof (VstMidiSysexEvent, resvd1) == 24 &&
               offsetof (VstMidiSysexEvent, sysexDump) == 32 && offsetof (VstMidiSysexEvent, resvd2) == 40);

// These six 8-byte fields sit back to back from 16 to 56.
static_assert (offsetof (VstTimeInfo, nanoSeconds) == 16 && offsetof (VstTimeInfo, ppqPos) == 24 &&
               offsetof (VstTimeInfo, tempo) == 32 && offsetof (VstTimeInfo, barStartPos) == 40 &&
               offsetof (VstTimeInfo, cycleStartPos) == 48 && offsetof (VstTimeInfo, cycleEndPos) == 56);
// The 32-bit fields step by 4 from 64 to 84.
static_assert (offsetof (VstTimeInfo, timeSigNumerator) == 64 && offsetof (VstTimeInfo, timeSigDenominator) == 68 &&
               offsetof (VstTimeInfo, smpteOffset) == 72 && offsetof (VstTimeInfo, smpteFrameRate) == 76 &&
               offsetof (VstTimeInfo, samplesToNextClock) == 80 && offsetof (VstTimeInfo, flags) == 84);

// shortLabel at 72 and future at 80 leave shortLabel 8 bytes.
static_assert (offsetof (VstPinProperties, flags) == 64 && offsetof (VstPinProperties, arrangementType) == 68 &&
               offsetof (VstPinProperties, shortLabel) == 72 && offsetof (VstPinProperties, future) == 80);
// name runs from 16 to 80, so it is 64 bytes; the speakers array starts at 8, after the
// arrangement's own type and count.
static_assert (offsetof (VstSpeakerProperties, name) == 16 && offsetof (VstSpeakerProperties, type) == 80 &&
               offsetof (VstSpeakerArrangement, speakers) == 8);
