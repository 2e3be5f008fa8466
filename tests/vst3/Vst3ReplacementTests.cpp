// The VST 3 plug-in as a host sees it when it swaps it in for the VST 2 plug-in: its class id is the
// GUID that the VST 2 plug-in gives for the replacement query, and the VST 2 plug-in's chunk, in each
// form a host keeps it (a project or a .vstpreset file), restores the same four values in a VST 3
// instance.

#include "LoadedVst2Plugin.h"
#include "LoadedVst3Module.h"
#include "Vst3StateForms.h"
#include "processor/TarnovellAudioProcessor.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace vst3StateForms;

const std::string vst3Module = TARNOVELL_VST3_MODULE;
const std::string vst2Plugin = TARNOVELL_VST2_PLUGIN;
constexpr auto audioComponentCategory = "Audio Module Class";

using Bytes = std::vector<unsigned char>;

Bytes bytesOf (const void* data, size_t size)
{
    const auto* first = static_cast<const unsigned char*> (data);
    return Bytes (first, first + size);
}

// The replacement convention's 32 hex digits are those of "VST", the plug-in code and the first nine
// characters of the name in lower case, so the GUID's bytes in reading order are these characters.
const std::string classIdCharacters = "VSTTrnvtarnovell";

// A Windows GUID keeps its 32-bit and two 16-bit fields little-endian; reading order is big-endian.
Bytes windowsLayoutToReadingOrder (Bytes guid)
{
    std::reverse (guid.begin(), guid.begin() + 4);
    std::reverse (guid.begin() + 4, guid.begin() + 6);
    std::reverse (guid.begin() + 6, guid.begin() + 8);
    return guid;
}

struct ComponentReleaser
{
    void operator() (Steinberg::Vst::IComponent* component) const { LoadedVst3Module::releaseComponent (component); }
};
using ComponentPointer = std::unique_ptr<Steinberg::Vst::IComponent, ComponentReleaser>;
} // namespace

TEST (Vst3Replacement, ClassIdIsTheGuidTheVst2PluginAnswersWith)
{
    const LoadedVst3Module module (vst3Module);
    const auto info = module.findClass (audioComponentCategory);
    ASSERT_TRUE (info.has_value());
    EXPECT_STREQ (info->name, "Tarnovell");

    const auto classId = bytesOf (info->cid, sizeof (info->cid));
    EXPECT_EQ (classId, bytesOf (classIdCharacters.data(), classIdCharacters.size()));

    // With the VST 3 switched on in the same build, the VST 2 plug-in still answers with our own
    // Windows layout; the framework's handler would answer in reading order here.
    LoadedVst2Plugin vst2 (vst2Plugin);
    unsigned char answer[16]{};
    ASSERT_EQ (vst2.dispatch (effVendorSpecific, static_cast<VstInt32> (fourCharacters ("stCA")),
                              static_cast<VstInt32> (fourCharacters ("FUID")), answer),
               1);
    EXPECT_EQ (windowsLayoutToReadingOrder (bytesOf (answer, sizeof (answer))), classId);
    EXPECT_NE (bytesOf (answer, sizeof (answer)), classId);
}

TEST (Vst3Replacement, Vst2ChunkRestoresTheFourValues)
{
    // EnableBottom off, EnableWarm on, Bottom 0.123, Warm 0.75: every value away from its default.
    LoadedVst2Plugin vst2 (vst2Plugin);
    const float values[] = {0.0f, 1.0f, 0.123f, 0.75f};
    for (int i = 0; i < 4; ++i)
        vst2.setParameter (i, values[i]);
    const auto chunk = vst2.chunk();

    const LoadedVst3Module module (vst3Module);
    const auto info = module.findClass (audioComponentCategory);
    ASSERT_TRUE (info.has_value());

    struct Case
    {
        const char* form;
        std::string stored;
    };
    const Case cases[] = {{"behind the VstW header", wrappedBankRecord (chunk)},
                          {"bank record alone", bankRecord (chunk)},
                          {"inside a .vstpreset file", presetFile (wrappedBankRecord (chunk))}};

    for (const auto& c : cases)
    {
        ComponentPointer component (module.createComponent (info->cid));
        ASSERT_NE (component, nullptr);

        Steinberg::MemoryStream in (const_cast<char*> (c.stored.data()),
                                    static_cast<Steinberg::TSize> (c.stored.size()));
        ASSERT_EQ (component->setState (&in), Steinberg::kResultOk) << c.form;

        // The VST 3 plug-in saves in the host form too. Its chunk starts with the VST 2 plug-in's,
        // byte for byte; the framework appends its own record of the host's bypass.
        Steinberg::MemoryStream out;
        ASSERT_EQ (component->getState (&out), Steinberg::kResultOk) << c.form;
        const std::string saved (out.getData(), static_cast<size_t> (out.getSize()));
        const auto headers = wrappedBankRecord ("").size();
        ASSERT_GT (saved.size(), headers + chunk.size()) << c.form;
        EXPECT_EQ (saved.substr (0, 4), "VstW") << c.form;
        EXPECT_EQ (saved.substr (16, 4), "CcnK") << c.form;
        EXPECT_EQ (saved.substr (headers, chunk.size()), chunk) << c.form;

        TarnovellAudioProcessor restored;
        restored.setStateInformation (saved.data() + headers, static_cast<int> (chunk.size()));
        EXPECT_FALSE (restored.enableBottomParam->get()) << c.form;
        EXPECT_TRUE (restored.enableWarmParam->get()) << c.form;
        EXPECT_FLOAT_EQ (restored.bottomParam->get(), 0.123f) << c.form;
        EXPECT_FLOAT_EQ (restored.warmParam->get(), 0.75f) << c.form;
    }
}
