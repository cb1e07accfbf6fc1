#include <gtest/gtest.h>

#include "view/Labels.h"

namespace {

struct WeightCase {
    float weight;
    const char* label;
};

// Percent is cut off toward zero, never rounded; the product is taken in float, as the
// weight is stored.
const WeightCase kWeightCases[] = {
    {0.0f, "0"},
    {1.0f, "100"},
    {0.567f, "56"},      // 56.7 reads 56, not 57
    {0.999f, "99"},      // 99.9 reads 99
    {0.0099f, "0"},      // below one percent
    {0.57f, "57"},       // 0.57f is 0.56999999...; times 100 in float is exactly 57
    {0.5f, "50"},
    {1.0f / 32767.0f, "0"},  // the smallest weight the generator makes
};

TEST(WeightLabel, TruncatesTheHundredfold)
{
    for (const WeightCase& c : kWeightCases)
        EXPECT_EQ(WeightLabel(c.weight), c.label) << "weight " << c.weight;
}

TEST(IterationLabel, WritesTheCounter)
{
    EXPECT_EQ(IterationLabel(0), "Iteration 0");
    EXPECT_EQ(IterationLabel(201), "Iteration 201");
    EXPECT_EQ(IterationLabel(2147483647), "Iteration 2147483647");
}

}  // namespace
