/*
 * Turns command-line words into RenderOptions plus an error string, and holds the usage text.
 * parseRenderArguments walks the words once. Flags set booleans, and words not starting with "--"
 * are collected as positionals. Each known valued option consumes the next word, which is checked
 * by parseNumber, parseSwitch or a fixed list of choices. The first bad option returns at once
 * with the error set. After the loop, the positionals become batch inputs when --out-dir was
 * given, or IN and OUT otherwise.
 */
#include "RenderOptions.h"

#include <cmath>
#include <cstdlib>

const char* const renderUsage =
    "usage: tarnovell-render [options] [IN OUT]\n"
    "       tarnovell-render [options] --out-dir DIR IN...\n"
    "\n"
    "Runs the Tarnovell processor offline on IN (WAV, AIFF or FLAC, mono or stereo) and writes OUT\n"
    "(WAV). With --out-dir it renders every IN into DIR under its own name (as .wav), several files\n"
    "at a time. With no IN/OUT it renders a built-in demo clip into the demo folder, with its plot.\n"
    "\n"
    "options:\n"
    "  --bottom X              Bottom amount, 0..1\n"
    "  --warm X                Warm amount, 0..1\n"
    "  --bottom-switch on|off  Bottom effect switch (default on)\n"
    "  --warm-switch on|off    Warm effect switch (default off)\n"
    "  --block N               block size handed to the processor (default 512)\n"
    "  --precision single|double  processing precision (default double)\n"
    "  --bits 16|24|32         output sample format; 32 is floating point (default 32)\n"
    "  --state FILE            apply a saved state block before the options above\n"
    "  --save-state FILE       write the state block once the options are applied\n"
    "  --plot PNG              write a before/after spectrum of the render\n"
    "  --snapshot PNG          write a picture of the editor with these settings\n"
    "  --out-dir DIR           render every IN into DIR (created if missing)\n"
    "  --jobs N                files rendered at a time with --out-dir (default: the number of cores)\n"
    "  --demo-dir DIR          where the demo goes (default build/demo)\n"
    "  --version               print the version\n"
    "  --help                  print this text\n";

namespace
{
// Upper bound for --block: 1 << 20 is 1048576 samples.
constexpr int maximumBlockSize = 1 << 20;
constexpr int maximumJobs = 256;

// Accepts only text that strtod consumes to the very end and that is finite. "0.5" passes, while
// "0.5x", an empty string, "inf" and "nan" give nullopt.
std::optional<double> parseNumber (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);

    if (utf8.empty() || end != utf8.c_str() + utf8.size() || !std::isfinite (value))
        return std::nullopt;

    return value;
}

// Case-sensitive: only the exact words "on" and "off" are accepted.
std::optional<bool> parseSwitch (const juce::String& text)
{
    if (text == "on")
        return true;
    if (text == "off")
        return false;
    return std::nullopt;
}
} // namespace

ParsedArguments parseRenderArguments (const juce::StringArray& arguments)
{
    ParsedArguments result;
    auto& options = result.options;
    juce::StringArray positional;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        // Help and version take no value and parsing carries on, so a later bad option still sets
        // the error, which run checks before showHelp.
        if (argument == "--help" || argument == "-h")
        {
            options.showHelp = true;
            continue;
        }

        if (argument == "--version")
        {
            options.showVersion = true;
            continue;
        }

        // Words not starting with "--" are positional, including a lone "-" and single-dash words
        // other than -h.
        if (!argument.startsWith ("--") || argument == "-")
        {
            positional.add (argument);
            continue;
        }

        // Options that take a value; any other "--" word is rejected as unknown.
        static const juce::StringArray valued{
            "--bottom", "--warm",       "--bottom-switch", "--warm-switch", "--block",    "--precision", "--bits",
            "--state",  "--save-state", "--plot",          "--snapshot",    "--demo-dir", "--out-dir",   "--jobs"};
        if (!valued.contains (argument))
        {
            result.error = "unknown option " + argument;
            return result;
        }

        if (i + 1 >= arguments.size())
        {
            result.error = argument + " needs a value";
            return result;
        }

        // Pre-increment consumes the value, and the loop's ++i then moves past it.
        const auto value = arguments[++i];
        // Stores "option value: reason" in result and returns it, so `return fail (...)` ends
        // parsing. For example, "--warm 2" gives "--warm 2: expected a number from 0 to 1".
        const auto fail = [&] (const juce::String& why)
        {
            result.error = argument + " " + value + ": " + why;
            return result;
        };

        if (argument == "--bottom" || argument == "--warm")
        {
            const auto number = parseNumber (value);
            if (!number || *number < 0.0 || *number > 1.0)
                return fail ("expected a number from 0 to 1");
            (argument == "--bottom" ? options.bottom : options.warm) = static_cast<float> (*number);
        }
        else if (argument == "--bottom-switch" || argument == "--warm-switch")
        {
            const auto state = parseSwitch (value);
            if (!state)
                return fail ("expected on or off");
            (argument == "--bottom-switch" ? options.bottomSwitch : options.warmSwitch) = *state;
        }
        else if (argument == "--block")
        {
            const auto number = parseNumber (value);
            // Whole numbers only: "512" and "512.0" pass, while "512.5", "0" and "2000000" fail.
            if (!number || *number < 1.0 || *number > maximumBlockSize || std::floor (*number) != *number)
                return fail ("expected a whole number from 1 to " + juce::String (maximumBlockSize));
            options.blockSize = static_cast<int> (*number);
        }
        else if (argument == "--precision")
        {
            if (value != "single" && value != "double")
                return fail ("expected single or double");
            options.singlePrecision = value == "single";
        }
        else if (argument == "--bits")
        {
            if (value != "16" && value != "24" && value != "32")
                return fail ("expected 16, 24 or 32");
            // The value is already one of the three strings, so getIntValue yields 16, 24 or 32.
            options.bits = value.getIntValue();
        }
        else if (argument == "--state")
            options.statePath = value;
        else if (argument == "--save-state")
            options.saveStatePath = value;
        else if (argument == "--plot")
            options.plotPath = value;
        else if (argument == "--snapshot")
            options.snapshotPath = value;
        else if (argument == "--out-dir")
            options.outputFolder = value;
        else if (argument == "--jobs")
        {
            const auto number = parseNumber (value);
            if (!number || *number < 1.0 || *number > maximumJobs || std::floor (*number) != *number)
                return fail ("expected a whole number from 1 to " + juce::String (maximumJobs));
            options.jobs = static_cast<int> (*number);
        }
        else
            options.demoDir = value;
    }

    // With --out-dir, every positional is an input. The inputs are stored even when an error is
    // set.
    if (options.isBatch())
    {
        if (positional.isEmpty())
            result.error = "--out-dir needs at least one IN";
        else if (options.plotPath.isNotEmpty())
            result.error = "--plot draws one render; it cannot be combined with --out-dir";
        options.batchInputs = positional;
        return result;
    }

    // jobs stays 0 unless --jobs was given, because parsing rejects 0, so any --jobs without
    // --out-dir is an error.
    if (options.jobs != 0)
    {
        result.error = "--jobs applies to --out-dir renders";
        return result;
    }

    // Two positionals are IN and OUT. One, three or more is an error. None leaves both paths
    // empty, so wantsDemo can choose the demo.
    if (positional.size() == 2)
    {
        options.inputPath = positional[0];
        options.outputPath = positional[1];
    }
    else if (!positional.isEmpty())
    {
        result.error = "expected both IN and OUT, or neither";
    }

    return result;
}
