#include "RmsWindow.h"

#include <algorithm>

namespace previousEngine::enhancer
{
RmsWindow::RmsWindow() { allocate (capacity); }

void RmsWindow::allocate (int entries)
{
    // Left uninitialised: the pages of entries no window reaches are never made resident.
    buffer.reset (new double[static_cast<std::size_t> (entries)]);
    roomLength = entries;
}

void RmsWindow::prepare (double sampleRate)
{
    const int wanted = lengthForSampleRate (sampleRate);

    if (wanted != roomLength)
    {
        // Frees the old room first, so that a change of rate never holds both.
        buffer.reset();
        allocate (wanted);
    }

    rebuild (sampleRate);
}

void RmsWindow::clear() noexcept
{
    runningSum = 0.0;
    position = 0;
    windowLength = 0;
    builtRate = 0.0;
}

int RmsWindow::lengthForSampleRate (double sampleRate) noexcept
{
    const double wanted = 0.4 * sampleRate;

    // Written so that NaN, zero and negative rates land on a one-entry window instead of a division by
    // zero or an index outside the buffer.
    if (wanted >= static_cast<double> (capacity))
        return capacity;

    return wanted >= 1.0 ? static_cast<int> (wanted) : 1;
}

void RmsWindow::rebuild (double sampleRate) noexcept
{
    windowLength = std::min (lengthForSampleRate (sampleRate), roomLength);
    std::fill_n (buffer.get(), windowLength, 0.0);
    runningSum = 0.0;
    position = 0;
    builtRate = sampleRate;
}
} // namespace previousEngine::enhancer
