/*
 * Stores and loads each reference as raw bytes in one `.bin` file per name, inside the folder that
 * the TARNOVELL_AAX_REFERENCES environment variable names. The names come from `signalName`,
 * `processedName` and `valuesName`, which use only the inputs, so the build that records and the
 * build that reads reach the same file for the same inputs. `bytesOf` lays a signal out channel
 * after channel with no header, and `signalOf` splits it back after checking the byte count.
 * `write` does nothing without a folder, while `read` throws.
 */
#include "AaxReferenceRecord.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace aaxReferenceRecord
{
namespace
{
// Read on every call, so a change to the environment takes effect at once; an unset variable and
// an empty one both mean no folder.
std::string folder()
{
    const auto* named = std::getenv ("TARNOVELL_AAX_REFERENCES");
    return named != nullptr ? named : "";
}

// For example, `signalName (2, 48000)` leads here to `<folder>/signal-2x48000.bin`.
std::filesystem::path fileOf (const std::string& name) { return std::filesystem::path (folder()) / (name + ".bin"); }

// FNV-1a over everything a processed signal depends on: a name that changes with any of it.
class Fingerprint
{
public:
    // Hashes the object's bytes as they sit in memory, so a float's exact bit pattern counts (0.0
    // and -0.0 give different names), as do the width and byte order of `T`.
    template <typename T> void add (const T& value)
    {
        unsigned char bytes[sizeof (T)];
        std::memcpy (bytes, &value, sizeof (T));
        for (const auto byte : bytes)
            hash = (hash ^ byte) * 0x100000001b3ull;
    }

    std::string text() const
    {
        // Sixteen hex digits plus the terminating zero; `%016llx` zero-pads, so every name has the
        // same length.
        char digits[17];
        std::snprintf (digits, sizeof (digits), "%016llx", static_cast<unsigned long long> (hash));
        return digits;
    }

private:
    uint64_t hash = 0xcbf29ce484222325ull;
};
} // namespace

std::string signalName (int channels, int length)
{
    return "signal-" + std::to_string (channels) + "x" + std::to_string (length);
}

// Each channel's length goes in before its samples, so the same samples split differently between
// channels give another name; two channels of 48000 give `processed-2x48000-` followed by 16 hex
// digits.
std::string processedName (const FloatSignal& input, const HarnessSettings& settings,
                           const std::vector<int>& blockSizes)
{
    Fingerprint fingerprint;
    for (const auto& channel : input)
    {
        fingerprint.add (channel.size());
        for (const auto sample : channel)
            fingerprint.add (sample);
    }

    fingerprint.add (settings.enableBottom);
    fingerprint.add (settings.enableWarm);
    fingerprint.add (settings.bottom);
    fingerprint.add (settings.warm);
    // Sizes are hashed in order, so {1, 64} and {64, 1} name different references.
    for (const auto size : blockSizes)
        fingerprint.add (size);

    // An empty input is named with length 0 rather than reading `input[0]`.
    return "processed-" + std::to_string (input.size()) + "x" + std::to_string (input.empty() ? 0 : input[0].size()) +
           "-" + fingerprint.text();
}

// `%.17g` prints enough digits for a double to read back exactly, so distinct values give distinct
// names: `valuesName ("state", {0.5, 1})` gives `state-0.5-1`.
std::string valuesName (const std::string& what, const std::vector<double>& values)
{
    std::ostringstream name;
    name << what;
    for (const auto value : values)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "-%.17g", value);
        name << text;
    }
    return name.str();
}

void write (const std::string& name, const std::string& bytes)
{
    if (folder().empty())
        return;

    // Succeeds when the folder already exists; `trunc` replaces an earlier recording under the
    // same name.
    std::filesystem::create_directories (folder());
    std::ofstream file (fileOf (name), std::ios::binary | std::ios::trunc);
    file.write (bytes.data(), static_cast<std::streamsize> (bytes.size()));
    // A failed write leaves the stream in a failed state, so this one check also catches it.
    if (!file.flush())
        throw std::runtime_error ("cannot write the reference " + fileOf (name).string());
}

std::string read (const std::string& name)
{
    if (folder().empty())
        throw std::runtime_error ("TARNOVELL_AAX_REFERENCES names no folder of references (ctest sets it)");

    std::ifstream file (fileOf (name), std::ios::binary);
    if (!file)
        throw std::runtime_error ("no reference " + fileOf (name).string() +
                                  ": the Linux build's aax_host_tests records it when run by ctest");

    // The buffer is sized from the file on disk; a read that comes up short throws rather than
    // returning a partly filled buffer.
    std::string bytes (static_cast<size_t> (std::filesystem::file_size (fileOf (name))), '\0');
    if (!file.read (bytes.data(), static_cast<std::streamsize> (bytes.size())))
        throw std::runtime_error ("cannot read the reference " + fileOf (name).string());
    return bytes;
}

// Neither the channel count nor the length is stored, so the reader must supply both to
// `signalOf`.
std::string bytesOf (const FloatSignal& signal)
{
    std::string bytes;
    for (const auto& channel : signal)
        bytes.append (reinterpret_cast<const char*> (channel.data()), channel.size() * sizeof (float));
    return bytes;
}

FloatSignal signalOf (const std::string& bytes, size_t channels, size_t length)
{
    // For example, 2 channels of 48000 samples need exactly 384000 bytes; any other size throws.
    if (bytes.size() != channels * length * sizeof (float))
        throw std::runtime_error ("a recorded signal of " + std::to_string (bytes.size()) + " bytes, not " +
                                  std::to_string (channels) + " channels of " + std::to_string (length) + " samples");

    FloatSignal signal (channels, std::vector<float> (length));
    for (size_t c = 0; c < channels; ++c)
        std::memcpy (signal[c].data(), bytes.data() + c * length * sizeof (float), length * sizeof (float));
    return signal;
}
} // namespace aaxReferenceRecord
