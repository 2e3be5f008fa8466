#pragma once

// The stereo low-end engine. Placeholder: passes the input through until the signal path lands.
class EnhancerEngine
{
public:
    EnhancerEngine();

    void reset();

    double processSample (double left, double right, double* outLeft, double* outRight, double sampleRate,
                          double bottomAmount, double warmAmount, bool bottomEnabled, bool warmEnabled,
                          bool monoOutput);
};
