#include "view/Labels.h"

#include <cstdio>

std::string WeightLabel(float weight)
{
    // The product stays a float, as the weight is: 0.57f reads 57, not the 56 that the
    // same product taken in double would give.
    const float percent = weight * 100.0f;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(percent));
    return text;
}

std::string IterationLabel(std::int32_t iteration)
{
    char text[32];
    std::snprintf(text, sizeof text, "Iteration %d", static_cast<int>(iteration));
    return text;
}
