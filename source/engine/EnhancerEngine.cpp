/*
 * Copies each input pair straight to the outputs; the rate, amounts and enable switches are
 * ignored.
 */
#include "EnhancerEngine.h"

EnhancerEngine::EnhancerEngine() { reset(); }

void EnhancerEngine::reset() {}

double EnhancerEngine::processSample (double left, double right, double* outLeft, double* outRight, double,
                                      double, double, bool, bool, bool monoOutput)
{
    *outLeft = left;

    // Mono output leaves outRight untouched.
    if (monoOutput)
        return left;

    *outRight = right;
    return right;
}
