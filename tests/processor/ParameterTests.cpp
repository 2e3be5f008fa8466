/*
 * Checks the processor's four parameters as a host sees them. The checks cover their order,
 * identifiers, names, defaults, text and steps, and the 0.001 grid with two-decimal text the
 * amounts keep. They also cover how typed text maps to stored values, the half-way threshold of
 * the switches, and how both amounts turn away a not-a-number. Every value reaches a parameter
 * through the host-facing AudioProcessorParameter interface, and the stored value is then read
 * back through the typed member.
 */
#include <gtest/gtest.h>

#include "processor/TarnovellAudioProcessor.h"

#include <limits>

TEST (Parameters, RegisteredInOrderWithIdentifiersNamesAndDefaults)
{
    TarnovellAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Exactly four; the loop below indexes the table by these positions.
    ASSERT_EQ (parameters.size(), 4);

    struct Expected
    {
        juce::AudioProcessorParameter* member;
        const char* identifier;
        const char* name;
        float defaultValue;
        const char* text;
        int steps;
    };

    // Registration order is the table order: the two switches first, then Bottom and Warm.
    const Expected expected[] = {
        {processor.enableBottomParam, "tnEnableBottom", "EnableBottom", 1.0f, "On", 2},
        {processor.enableWarmParam, "tnEnableWarm", "EnableWarm", 0.0f, "Off", 2},
        {processor.bottomParam, "tnBottom", "Bottom", 0.0f, "0.00",
         juce::AudioProcessor::getDefaultNumParameterSteps()},
        {processor.warmParam, "tnWarm", "Warm", 0.0f, "0.00", juce::AudioProcessor::getDefaultNumParameterSteps()},
    };

    for (int index = 0; index < 4; ++index)
    {
        const auto& e = expected[index];
        // Each parameter must be a ranged one, or the identifier and step checks below could not
        // run.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter, e.member) << e.identifier;
        EXPECT_EQ (parameter->getParameterID(), e.identifier);
        EXPECT_EQ (parameter->getVersionHint(), 0);
        // A maximum length of 100 leaves room for the full name.
        EXPECT_EQ (parameter->getName (100), e.name);
        EXPECT_EQ (parameter->getValue(), e.defaultValue) << e.identifier;
        EXPECT_EQ (parameter->getDefaultValue(), e.defaultValue) << e.identifier;
        EXPECT_EQ (parameter->getCurrentValueAsText(), e.text) << e.identifier;
        // Each switch has two steps; the amounts use the framework's default count.
        EXPECT_EQ (parameter->getNumSteps(), e.steps) << e.identifier;
        EXPECT_TRUE (parameter->getLabel().isEmpty());
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_FALSE (parameter->isOrientationInverted());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }

    // Only Bottom's interval is read directly; Warm's grid shows in the snapping checks below.
    EXPECT_EQ (processor.bottomParam->range.interval, 0.001f);
}

TEST (Parameters, AmountsSnapToTheGridAndShowTwoDecimals)
{
    struct Case
    {
        const char* what;
        float normalised;
        float stored;
        const char* text;
    };

    // The grid is 0.001 and values outside 0 to 1 are clamped: 0.1234 stores 0.123, 0.9996 rounds
    // up to 1.0, 1.7 clamps to 1.0, and the text keeps two decimals.
    const Case cases[] = {
        {"between grid steps", 0.1234f, 0.123f, "0.12"},    {"just below the top", 0.9996f, 1.0f, "1.00"},
        {"just above the bottom", 0.0004f, 0.0f, "0.00"},   {"half", 0.5f, 0.5f, "0.50"},
        {"a quarter reports itself", 0.25f, 0.25f, "0.25"}, {"beyond the top", 1.7f, 1.0f, "1.00"},
        {"below the bottom", -0.3f, 0.0f, "0.00"},
    };

    TarnovellAudioProcessor processor;

    for (auto* amount : {processor.bottomParam, processor.warmParam})
    {
        juce::AudioProcessorParameter& hostView = *amount;

        for (const auto& c : cases)
        {
            hostView.setValueNotifyingHost (c.normalised);
            EXPECT_FLOAT_EQ (amount->get(), c.stored) << c.what;
            // The range is 0 to 1, so the host's normalised value equals the stored amount.
            EXPECT_FLOAT_EQ (hostView.getValue(), c.stored) << c.what;
            EXPECT_EQ (hostView.getCurrentValueAsText(), c.text) << c.what;
        }
    }

    juce::AudioProcessorParameter& warm = *processor.warmParam;
    warm.setValueNotifyingHost (0.123f);
    // 0.123 shows as "0.12", cut to the three characters the host allows.
    EXPECT_EQ (warm.getText (warm.getValue(), 3), "0.1") << "cut to the host's maximum length";
}

TEST (Parameters, TextEntryParsesMapsAndSnaps)
{
    TarnovellAudioProcessor processor;
    juce::AudioProcessorParameter& bottom = *processor.bottomParam;

    // The amount's range is 0 to 1, so what the host is given equals what is stored.
    const std::pair<const char*, float> cases[] = {
        {"1.5", 1.0f},
        {"-0.2", 0.0f},
        {"0.4567", 0.457f},
        {"0.25", 0.25f},
        // The framework's reader overflows on an exponent of ten digits: such text changes nothing.
        {"0.5e+3700000000", 0.25f},
        // The host is handed the current value, never a not-a-number it would pass on or keep.
        {"nan", 0.25f},
    };

    // The cases run in order on one parameter, so the two rejected texts report the 0.25 stored by
    // the case before them.
    for (const auto& [text, value] : cases)
    {
        const auto given = bottom.getValueForText (text);
        EXPECT_FLOAT_EQ (given, value) << text << ": given to the host";
        bottom.setValueNotifyingHost (given);
        // Each value the host is given is set back, so parsing and storing pass through the same
        // path a host uses.
        EXPECT_FLOAT_EQ (processor.bottomParam->get(), value) << text << ": stored";
    }
}

TEST (Parameters, SwitchesStoreTheirValueAndReadOnFromHalf)
{
    TarnovellAudioProcessor processor;
    juce::AudioProcessorParameter& warmSwitch = *processor.enableWarmParam;

    // The threshold is inclusive: 0.5 turns the switch on, 0.49 leaves it off.
    const std::pair<float, bool> values[] = {{0.5f, true}, {0.49f, false}, {1.0f, true}, {0.0f, false}, {0.75f, true}};

    for (const auto& [normalised, on] : values)
    {
        warmSwitch.setValueNotifyingHost (normalised);
        EXPECT_EQ (processor.enableWarmParam->get(), on) << normalised;
        // Exact equality: 0.75 reads back as 0.75, not rounded to 1.
        EXPECT_EQ (warmSwitch.getValue(), normalised) << "a switch keeps the value it was given";
        EXPECT_EQ (warmSwitch.getCurrentValueAsText(), on ? "On" : "Off");
    }

    // Words are matched without regard to case, and any nonzero number reads as on.
    const std::pair<const char*, bool> texts[] = {
        {"yes", true},
        {"no", false},
        {"TRUE", true},
        {"Off", false},
        {"on", true},
        {"false", false},
        {"7", true},
        {"0", false},
        // White space before the digits is skipped, as the framework's reader skips it.
        {" 7", true},
        {"\t1", true},
        // Integers the framework's reader wraps to 0 or overflows on.
        {"4294967296", true},
        {"  -000", false},
        {"-2147483648", true},
    };

    for (const auto& [text, on] : texts)
    {
        // Text goes through getValueForText and back through the same setter, so parsing meets the
        // 0.5 threshold.
        warmSwitch.setValueNotifyingHost (warmSwitch.getValueForText (text));
        EXPECT_EQ (processor.enableWarmParam->get(), on) << text;
    }
}

// A not-a-number from a host's automation or from its text entry is ignored: the amount keeps its
// last value, so the sound, the host's display and the next saved state stay as they were.
TEST (Parameters, AmountsIgnoreNotANumber)
{
    TarnovellAudioProcessor processor;

    for (auto* amount : {processor.bottomParam, processor.warmParam})
    {
        juce::AudioProcessorParameter& hostView = *amount;
        // A valid starting value, so a rejected NaN can be seen to leave it in place.
        hostView.setValueNotifyingHost (0.25f);

        hostView.setValue (std::numeric_limits<float>::quiet_NaN());
        EXPECT_FLOAT_EQ (amount->get(), 0.25f) << "automation";

        hostView.setValueNotifyingHost (hostView.getValueForText ("nan"));
        EXPECT_FLOAT_EQ (amount->get(), 0.25f) << "text entry";
        // The text shown to the host is unchanged as well.
        EXPECT_EQ (hostView.getCurrentValueAsText(), "0.25");

        // Checks that rejecting NaN does not also block the next valid entry; each amount ends at
        // 0.5.
        hostView.setValueNotifyingHost (hostView.getValueForText ("0.5"));
        EXPECT_FLOAT_EQ (amount->get(), 0.5f) << "an ordinary value still applies";
    }

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    // Read as text, the saved state must hold no "nan" in any letter case, so NaN never reached
    // it.
    EXPECT_FALSE (block.toString().containsIgnoreCase ("nan"));
}
