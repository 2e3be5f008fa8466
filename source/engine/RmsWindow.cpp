#include "RmsWindow.h"

#include <algorithm>

namespace enhancer
{
RmsWindow::RmsWindow() : buffer (std::make_unique<double[]> (static_cast<std::size_t> (capacity))) {}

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
    windowLength = lengthForSampleRate (sampleRate);
    std::fill_n (buffer.get(), windowLength, 0.0);
    runningSum = 0.0;
    position = 0;
    builtRate = sampleRate;
}
} // namespace enhancer
