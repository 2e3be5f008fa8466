#pragma once

#include <cmath>
#include <memory>

namespace previousEngine::enhancer
{
// Running RMS over the last 0.4 s of the values pushed into it.
//
// The buffer is allocated off the audio thread, by the constructor or by prepare, with room for one
// sample rate's window (at most 384 kHz's); a rebuild on the audio thread (after a reset or a change of
// sample rate) only clears part of it. Only the entries a window uses are ever written, so the memory
// that stays resident follows the rate in use rather than the room. A rate whose window would not fit
// keeps the room's length, and so spans less than 0.4 s, rather than allocate on the audio thread.
class RmsWindow
{
public:
    static constexpr double largestPreparedSampleRate = 384000.0;
    static constexpr int capacity = 153600; // trunc (0.4 * largestPreparedSampleRate)

    // Room for every rate up to the largest prepared one.
    RmsWindow();

    // Gives the window room for exactly `sampleRate`'s length (reallocating when that differs) and builds
    // it empty for that rate, so that the first samples at it write only memory touched here. Not for
    // the audio thread.
    void prepare (double sampleRate);

    // Marks the window absent, so that the next update rebuilds it for the sample rate it is given.
    void clear() noexcept;

    // Pushes x * x and returns the RMS of the window, rebuilding it first when the rate has changed.
    double updateRmsWindow (double x, double sampleRate) noexcept
    {
        if (windowLength == 0 || builtRate != sampleRate)
            rebuild (sampleRate);

        const double v = x * x;
        double& oldest = buffer[static_cast<std::size_t> (position)];

        // Rounding in the incremental sum could otherwise leave it slightly below zero after a long run that
        // ends in silence.
        double d = runningSum - oldest;

        if (d < 0.0)
            d = 0.0;

        runningSum = d + v;
        oldest = v;

        const double rms = std::sqrt (runningSum / static_cast<double> (windowLength));

        if (++position >= windowLength)
            position = 0;

        return rms;
    }

    // Number of entries in the window; 0 while it is absent.
    int length() const noexcept { return windowLength; }

    // Entries the buffer has room for.
    int room() const noexcept { return roomLength; }

    // The window's length at `sampleRate`, up to `capacity`.
    static int lengthForSampleRate (double sampleRate) noexcept;

private:
    void allocate (int entries);
    void rebuild (double sampleRate) noexcept;

    double runningSum = 0.0;
    int position = 0;
    std::unique_ptr<double[]> buffer;
    int roomLength = 0;
    int windowLength = 0;
    double builtRate = 0.0;
};
} // namespace previousEngine::enhancer
