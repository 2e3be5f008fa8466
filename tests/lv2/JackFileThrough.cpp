// jack_file_through IN.wav SECONDS PLAYED.wav OUT.wav HOST_CLIENT [IN_1 IN_2 OUT_1 OUT_2]: plays the
// first SECONDS of a stereo WAV file into a JACK client's input ports (audio_in_1/2 unless named) and
// records its output ports (audio_out_1/2); writes what was played and what was recorded as 32-bit
// float WAV files of that length, sample-aligned: a
// player client and a recorder client run before and after the host in the same JACK cycles, and
// both index the file by JACK's frame time. Playback starts on a cycle boundary once every
// connection is in place, so the host's blocks line up with the file from its first sample.

#include "AudioFiles.h"

#include <jack/jack.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

namespace
{
constexpr int channels = 2;
constexpr auto noStartFrame = std::numeric_limits<juce::int64>::min();

struct Transfer
{
    juce::AudioBuffer<float> input;
    juce::AudioBuffer<float> output;
    std::atomic<bool> go{false};
    std::atomic<juce::int64> startFrame{noStartFrame};
    std::atomic<juce::int64> recordedUpTo{0};

    jack_client_t* player = nullptr;
    jack_client_t* recorder = nullptr;
    jack_port_t* playerPorts[channels]{};
    jack_port_t* recorderPorts[channels]{};
};

// Copies between a port buffer and the file for the part of this cycle that falls inside the file.
template <typename Copy> void forFileFrames (juce::int64 cycleStart, jack_nframes_t frames, int fileLength, Copy&& copy)
{
    for (jack_nframes_t i = 0; i < frames; ++i)
    {
        const auto position = cycleStart + static_cast<juce::int64> (i);
        if (position >= 0 && position < fileLength)
            copy (i, static_cast<int> (position));
    }
}

int playerProcess (jack_nframes_t frames, void* arg)
{
    auto& transfer = *static_cast<Transfer*> (arg);
    const auto now = static_cast<juce::int64> (jack_last_frame_time (transfer.player));

    if (transfer.go && transfer.startFrame == noStartFrame)
        transfer.startFrame = now;

    const auto start = transfer.startFrame.load();
    for (int c = 0; c < channels; ++c)
    {
        auto* out = static_cast<float*> (jack_port_get_buffer (transfer.playerPorts[c], frames));
        if (out == nullptr)
            continue; // the port is gone (the host quit); the waiting side reports it
        std::fill (out, out + frames, 0.0f);
        if (start != noStartFrame)
            forFileFrames (now - start, frames, transfer.input.getNumSamples(),
                           [&] (jack_nframes_t i, int position) { out[i] = transfer.input.getSample (c, position); });
    }

    return 0;
}

int recorderProcess (jack_nframes_t frames, void* arg)
{
    auto& transfer = *static_cast<Transfer*> (arg);
    const auto start = transfer.startFrame.load();
    if (start == noStartFrame)
        return 0;

    const auto cycleStart = static_cast<juce::int64> (jack_last_frame_time (transfer.recorder)) - start;
    for (int c = 0; c < channels; ++c)
    {
        const auto* in = static_cast<const float*> (jack_port_get_buffer (transfer.recorderPorts[c], frames));
        if (in == nullptr)
            continue;
        forFileFrames (cycleStart, frames, transfer.output.getNumSamples(),
                       [&] (jack_nframes_t i, int position) { transfer.output.setSample (c, position, in[i]); });
    }

    transfer.recordedUpTo = cycleStart + frames;
    return 0;
}

jack_client_t* openClient (const char* name) { return jack_client_open (name, JackNoStartServer, nullptr); }

bool waitFor (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    return true;
}

int fail (const juce::String& message)
{
    std::cerr << "jack_file_through: " << message << "\n";
    return 1;
}

bool readInput (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->numChannels != channels)
        return false;

    sampleRate = reader->sampleRate;
    buffer.setSize (channels, static_cast<int> (reader->lengthInSamples));
    return reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
}

// Written as the renderer writes its files, so that the two compare byte for byte.
bool writeOutput (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    AtomicWavWriter writer;
    juce::String error;
    return writer.open (file, sampleRate, channels, 32, error) && writer.write (buffer, buffer.getNumSamples()) &&
           writer.commit (error);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 6 && argc != 10)
    {
        std::cerr << "usage: jack_file_through IN.wav SECONDS PLAYED.wav OUT.wav HOST_CLIENT [IN_1 IN_2 OUT_1 OUT_2]\n";
        return 2;
    }

    const auto port = [&] (int index, const char* fallback)
    { return juce::String (argv[5]) + ":" + (argc == 10 ? juce::String (argv[6 + index]) : juce::String (fallback)); };
    const juce::String hostInputs[]{port (0, "audio_in_1"), port (1, "audio_in_2")};
    const juce::String hostOutputs[]{port (2, "audio_out_1"), port (3, "audio_out_2")};

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const juce::String host (argv[5]);
    Transfer transfer;
    double fileRate = 0.0;
    if (!readInput (cwd.getChildFile (argv[1]), transfer.input, fileRate))
        return fail ("cannot read a stereo file from " + juce::String (argv[1]));

    const auto wanted = juce::roundToInt (juce::String (argv[2]).getDoubleValue() * fileRate);
    if (wanted <= 0 || wanted > transfer.input.getNumSamples())
        return fail ("the file is shorter than " + juce::String (argv[2]) + " s");
    transfer.input.setSize (channels, wanted, true);
    transfer.output.setSize (channels, wanted);
    transfer.output.clear();

    transfer.player = openClient ("tarnovell-player");
    transfer.recorder = openClient ("tarnovell-recorder");
    if (transfer.player == nullptr || transfer.recorder == nullptr)
        return fail ("no JACK server");

    if (static_cast<double> (jack_get_sample_rate (transfer.player)) != fileRate)
        return fail ("the JACK server does not run at the file's rate");

    for (int c = 0; c < channels; ++c)
    {
        const auto name = juce::String (c + 1);
        transfer.playerPorts[c] = jack_port_register (transfer.player, ("out_" + name).toRawUTF8(),
                                                      JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        transfer.recorderPorts[c] = jack_port_register (transfer.recorder, ("in_" + name).toRawUTF8(),
                                                        JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (transfer.playerPorts[c] == nullptr || transfer.recorderPorts[c] == nullptr)
            return fail ("cannot register ports");
    }

    jack_set_process_callback (transfer.player, playerProcess, &transfer);
    jack_set_process_callback (transfer.recorder, recorderProcess, &transfer);
    if (jack_activate (transfer.player) != 0 || jack_activate (transfer.recorder) != 0)
        return fail ("cannot activate the clients");

    const auto hostPortsExist = [&]
    {
        for (const auto& name : {hostInputs[0], hostInputs[1], hostOutputs[0], hostOutputs[1]})
            if (jack_port_by_name (transfer.player, name.toRawUTF8()) == nullptr)
                return false;
        return true;
    };
    if (!waitFor (hostPortsExist, std::chrono::seconds (30)))
        return fail ("no ports of " + host + " appeared");

    for (int c = 0; c < channels; ++c)
    {
        if (jack_connect (transfer.player, jack_port_name (transfer.playerPorts[c]), hostInputs[c].toRawUTF8()) != 0 ||
            jack_connect (transfer.recorder, hostOutputs[c].toRawUTF8(), jack_port_name (transfer.recorderPorts[c])) !=
                0)
            return fail ("cannot connect to " + host);
    }

    // A few cycles for the connections to take effect in the graph, then play. The server runs its
    // cycles back to back meanwhile (freewheeling), so a busy machine cannot make it skip one.
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    if (jack_set_freewheel (transfer.player, 1) != 0)
        return fail ("cannot switch the server to freewheeling");
    transfer.go = true;

    const auto length = transfer.input.getNumSamples();
    const auto timeout = std::chrono::milliseconds (static_cast<int> (length / fileRate * 1000.0) + 20000);
    const auto finished = waitFor ([&] { return transfer.recordedUpTo.load() >= length; }, timeout);
    jack_set_freewheel (transfer.player, 0);

    jack_deactivate (transfer.player);
    jack_deactivate (transfer.recorder);
    jack_client_close (transfer.player);
    jack_client_close (transfer.recorder);

    if (!finished)
        return fail ("the recording did not complete");

    if (!writeOutput (cwd.getChildFile (argv[3]), transfer.input, fileRate))
        return fail ("cannot write " + juce::String (argv[3]));
    if (!writeOutput (cwd.getChildFile (argv[4]), transfer.output, fileRate))
        return fail ("cannot write " + juce::String (argv[4]));

    return 0;
}
