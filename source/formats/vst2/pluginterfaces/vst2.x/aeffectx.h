// Our own description of the VST 2.x extensions of the VST 2.4 plug-in binary interface: events,
// time information, pins, speaker arrangements, categories and the extended opcodes, with the
// published values and the 64-bit layout. It holds exactly what the framework's VST 2 client
// wrapper (and our test host) use, nothing more.
//
// The framework includes this file inside a namespace, so it includes no system header.

#ifndef TARNOVELL_VST2_AEFFECTX_H
#define TARNOVELL_VST2_AEFFECTX_H

#include "aeffect.h"

#pragma pack(push, 8)

// These lengths size the char arrays in VstPinProperties and VstSpeakerProperties, and so enter
// the sizes checked at the end.
enum Vst2StringLengths
{
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8
};

// Host to plug-in, 2.x extensions.
enum AEffectXOpcodes
{
    // These values follow on from the core opcodes, which end at effSetChunk = 24. Each one is
    // written out because the binary interface fixes the numbers and they have gaps; never let
    // them be numbered implicitly or renumbered.
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    // Its index and value carry the query that handleManufacturerSpecificVST2Opcode answers.
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effKeysRequired = 57,
    effGetVstVersion = 58,
    effGetCurrentMidiProgram = 63,
    effGetSpeakerArrangement = 69,
    effSetTotalSampleToProcess = 73,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

// Plug-in to host, 2.x extensions.
enum AudioMasterOpcodesX
{
    // These follow on from audioMasterVersion = 1 in the core set, and are written out for the
    // same reason as the host-to-plug-in opcodes.
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44
};

// Answer to effGetPlugCategory.
enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
    kPlugCategMastering = 4,
    kPlugCategSpacializer = 5,
    kPlugCategRoomFx = 6,
    kPlugSurroundFx = 7,
    kPlugCategRestoration = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell = 10,
    kPlugCategGenerator = 11
};

// Value of effSetProcessPrecision.
enum VstProcessPrecision
{
    // Passed as the value of effSetProcessPrecision; 64 goes with processDoubleReplacing.
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1
};

//==============================================================================
// Events

enum VstEventTypes
{
    // The type field of every event takes one of these and says which struct the event really is.
    kVstMidiType = 1,
    kVstSysExType = 6
};

// Common head of every event: 32 bytes.
struct VstEvent
{
    // A reader checks type before reading an event as VstMidiEvent or VstMidiSysexEvent.
    VstInt32 type;
    VstInt32 byteSize; // size of the whole event less the first two fields
    VstInt32 deltaFrames;
    VstInt32 flags;
    // 16 bytes of head and 16 of data make 32, the same size as VstMidiEvent.
    char data[16];
};

// A list of events; the array really holds numEvents pointers.
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    // Example: 4 for numEvents, 4 of padding, 8 for reserved and 2 * 8 for the pointers make 32; a
    // list of n events is allocated with room for n pointers.
    VstEvent* events[2];
};

// 32 bytes.
struct VstMidiEvent
{
    // These first four fields match VstEvent, so a VstEvent pointer can be read as this struct
    // once type is checked.
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// 48 bytes on a 64-bit system.
struct VstMidiSysexEvent
{
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    // dumpBytes is the number of bytes at sysexDump. Five 4-byte fields make 20, padded to 24 for
    // the 8-byte resvd1; three 8-byte fields then make 48.
    VstInt32 dumpBytes;
    VstIntPtr resvd1;
    // The bytes live outside the event, which holds only this pointer.
    char* sysexDump;
    VstIntPtr resvd2;
};

//==============================================================================
// Time information: 88 bytes.

struct VstTimeInfo
{
    // Eight doubles make 64 bytes and six 32-bit fields make 24, which gives 88 with no padding.
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    // Takes VstTimeInfoFlags bits: the transport state, and which of the fields above hold valid
    // values.
    VstInt32 flags;
};

enum VstTimeInfoFlags
{
    // Each flag is a single bit, so flags combine with | and are tested with &.
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

enum VstSmpteFrameRate
{
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13
};

//==============================================================================
// Editor rectangle: 8 bytes.

struct ERect
{
    // The order is top, left, bottom, right, not position and size; the width is right - left.
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

//==============================================================================
// Pins: 128 bytes.

struct VstPinProperties
{
    // 64 + 4 + 4 + 8 + 48 = 128 bytes.
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

enum VstPinPropertiesFlags
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

//==============================================================================
// Speakers

// 112 bytes.
struct VstSpeakerProperties
{
    // Four floats make 16 bytes; with 64 for name, 4 for type and 28 for future that is 112.
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type;
    char future[28];
};

// 904 bytes; longer arrangements are allocated with room for more speakers.
struct VstSpeakerArrangement
{
    VstInt32 type;
    VstInt32 numChannels;
    // 8 bytes of head plus 8 * 112 = 904; an arrangement with more channels is read past index 7
    // into its larger allocation.
    VstSpeakerProperties speakers[8];
};

enum VstSpeakerType
{
    kSpeakerL = 1,
    kSpeakerR = 2,
    kSpeakerC = 3,
    kSpeakerLfe = 4,
    kSpeakerLs = 5,
    kSpeakerRs = 6,
    kSpeakerLc = 7,
    kSpeakerRc = 8,
    kSpeakerS = 9,
    kSpeakerSl = 10,
    kSpeakerSr = 11,
    kSpeakerTm = 12,
    kSpeakerTfl = 13,
    kSpeakerTfc = 14,
    kSpeakerTfr = 15,
    kSpeakerTrl = 16,
    kSpeakerTrc = 17,
    kSpeakerTrr = 18,
    kSpeakerLfe2 = 19
};

enum VstSpeakerArrangementType
{
    // The two negative values are not counts of speakers: one marks a user-defined layout and one
    // an empty layout.
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
    kSpeakerArrStereoSurround = 2,
    kSpeakerArrStereoCenter = 3,
    kSpeakerArrStereoSide = 4,
    kSpeakerArrStereoCLfe = 5,
    kSpeakerArr30Cine = 6,
    kSpeakerArr30Music = 7,
    kSpeakerArr31Cine = 8,
    kSpeakerArr31Music = 9,
    kSpeakerArr40Cine = 10,
    kSpeakerArr40Music = 11,
    kSpeakerArr41Cine = 12,
    kSpeakerArr41Music = 13,
    kSpeakerArr50 = 14,
    kSpeakerArr51 = 15,
    kSpeakerArr60Cine = 16,
    kSpeakerArr60Music = 17,
    kSpeakerArr61Cine = 18,
    kSpeakerArr61Music = 19,
    kSpeakerArr70Cine = 20,
    kSpeakerArr70Music = 21,
    kSpeakerArr71Cine = 22,
    kSpeakerArr71Music = 23,
    kSpeakerArr80Cine = 24,
    kSpeakerArr80Music = 25,
    kSpeakerArr81Cine = 26,
    kSpeakerArr81Music = 27,
    kSpeakerArr102 = 28
};

#pragma pack(pop)

#if defined(__cplusplus) && (defined(_WIN64) || defined(__LP64__))
// The sizes hold only on 64-bit targets, where VstIntPtr and pointers take 8 bytes, so the checks
// are compiled only there.
static_assert (sizeof (VstEvent) == 32 && sizeof (VstEvents) == 32, "VST event layout");
static_assert (sizeof (VstMidiEvent) == 32 && sizeof (VstMidiSysexEvent) == 48, "VST MIDI event layout");
static_assert (sizeof (VstTimeInfo) == 88, "VST time information layout");
static_assert (sizeof (ERect) == 8 && sizeof (VstPinProperties) == 128, "VST editor and pin layout");
static_assert (sizeof (VstSpeakerProperties) == 112 && sizeof (VstSpeakerArrangement) == 904, "VST speaker layout");
#endif

#endif
