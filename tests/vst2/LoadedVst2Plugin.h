#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <string>
#include <vector>

// Loads a VST 2 library the way a host does: dlopen (LoadLibrary on Windows), then its entry point
// (VSTPluginMain, else on Linux the older "main") with a host callback.
// Returns the plug-in's record, or null when the entry point refuses. The library stays loaded for
// the life of the process, as hosts commonly keep it, so no plug-in thread outlives its code.
AEffect* createVst2Effect (const std::string& libraryPath, audioMasterCallback host);

// A host callback that reports VST 2.4 and answers every other request with 0.
VstIntPtr VSTCALLBACK answeringHost (AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float);

// One open instance of a plug-in, closed with effClose when destroyed.
class LoadedVst2Plugin
{
public:
    explicit LoadedVst2Plugin (const std::string& libraryPath);
    ~LoadedVst2Plugin();

    LoadedVst2Plugin (const LoadedVst2Plugin&) = delete;
    LoadedVst2Plugin& operator= (const LoadedVst2Plugin&) = delete;

    AEffect& effect() const { return *aeffect; }

    VstIntPtr dispatch (VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                        float opt = 0.0f);

    // The text an opcode writes into the host's buffer.
    std::string text (VstInt32 opcode, VstInt32 index = 0);
    VstIntPtr canDo (const char* feature);

    std::string parameterName (int index) { return text (effGetParamName, index); }
    std::string parameterDisplay (int index) { return text (effGetParamDisplay, index); }
    float getParameter (int index) { return aeffect->getParameter (aeffect, index); }
    void setParameter (int index, float value) { aeffect->setParameter (aeffect, index, value); }

    // The bank chunk (index 0) or the program chunk (index 1), its bytes copied out of the plug-in.
    std::string chunk (bool program = false);
    void setChunk (const std::string& data, bool program = false);

    // effSetSampleRate, effSetBlockSize, then effMainsChanged (on).
    void resume (float sampleRate, int blockSize);

    // Processes channel-major samples in place, in blocks of at most blockSize, with separate
    // input and output buffers as hosts give them.
    void process (std::vector<std::vector<float>>& signal, int blockSize);
    void process (std::vector<std::vector<double>>& signal, int blockSize);

private:
    AEffect* aeffect = nullptr;
};
