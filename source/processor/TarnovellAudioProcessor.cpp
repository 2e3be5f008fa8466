/*
 * Builds the processor: stereo default buses, one engine, and four parameters registered in a
 * fixed order, two switches and then two amounts. That order gives their indices, which the tests
 * use with getParameters(). The remaining methods answer host queries with fixed values: no MIDI,
 * no tail, a single unnamed program, and double-precision processing.
 */
#include "processor/TarnovellAudioProcessor.h"

#include "editor/TarnovellAudioProcessorEditor.h"
#include "processor/AmountParameter.h"
#include "processor/SwitchParameter.h"

namespace
{
// The same version hint, 0, goes into every ParameterID below.
constexpr int parameterVersionHint = 0;

} // namespace

TarnovellAudioProcessor::TarnovellAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (std::make_unique<EnhancerEngine>())
{
    // addParameter takes ownership of each new parameter. The typed pointers are kept for
    // processBlock and the state code. EnableBottom starts on and EnableWarm off, which gives a
    // fresh instance the values 1, 0, 0, 0.
    enableBottomParam =
        new SwitchParameter (juce::ParameterID{"tnEnableBottom", parameterVersionHint}, "EnableBottom", true);
    addParameter (enableBottomParam);

    enableWarmParam =
        new SwitchParameter (juce::ParameterID{"tnEnableWarm", parameterVersionHint}, "EnableWarm", false);
    addParameter (enableWarmParam);

    bottomParam = new AmountParameter (juce::ParameterID{"tnBottom", parameterVersionHint}, "Bottom");
    addParameter (bottomParam);

    warmParam = new AmountParameter (juce::ParameterID{"tnWarm", parameterVersionHint}, "Warm");
    addParameter (warmParam);
}

// The body runs before members and the base class are destroyed, so the engine goes first, ahead
// of the work buffer and the parameters.
TarnovellAudioProcessor::~TarnovellAudioProcessor() { engine.reset(); }

const juce::String TarnovellAudioProcessor::getName() const { return "Tarnovell"; }

double TarnovellAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TarnovellAudioProcessor::acceptsMidi() const { return false; }
bool TarnovellAudioProcessor::producesMidi() const { return false; }
bool TarnovellAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TarnovellAudioProcessor::createEditor()
{
    return new TarnovellAudioProcessorEditor (*this);
}

bool TarnovellAudioProcessor::hasEditor() const { return true; }

// One program at index 0 with an empty name; selecting or renaming it changes nothing.
int TarnovellAudioProcessor::getNumPrograms() { return 1; }
int TarnovellAudioProcessor::getCurrentProgram() { return 0; }
void TarnovellAudioProcessor::setCurrentProgram (int) {}
const juce::String TarnovellAudioProcessor::getProgramName (int) { return {}; }
void TarnovellAudioProcessor::changeProgramName (int, const juce::String&) {}

// Accepts mono-to-mono and stereo-to-stereo only. Mono in with stereo out is refused because the
// input set must equal the output set.
bool TarnovellAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.getMainOutputChannelSet();

    if (mainOutput != juce::AudioChannelSet::mono() && mainOutput != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == mainOutput;
}

// Lets hosts call the double overload directly; the float overload copies its block through
// doubleWorkBuffer into that same path.
bool TarnovellAudioProcessor::supportsDoublePrecisionProcessing() const { return true; }

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new TarnovellAudioProcessor(); }
