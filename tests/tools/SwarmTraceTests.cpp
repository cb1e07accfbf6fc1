/*
 * Checks the text that WriteSwarmTrace produces and the costs that MeasureStepCosts takes from a
 * swarm. One table of floats serves both number formats, the trace's nine digits and the short
 * JSON numbers, and sweeps over bit patterns check that the decimals read back exactly. CSV rows
 * are compared with a second swarm that repeats the same Steps, which works only if equal
 * construction gives equal runs. The last test writes to a stream that fails and expects the trace
 * to stop early.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "swarm/Swarm.h"
#include "tests/swarm/SwarmTestSupport.h"
#include "tools/zarvex-swarm/SwarmTrace.h"
#include "tools/zarvex-swarm/SwarmTraceJson.h"

namespace {

// Empty parts between separators are kept, but a separator at the end adds no empty part: text
// that ends in a newline gives just its lines, and empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Floats as the trace prints them, as printf's %.9g does, and as its JSON lines do: the
// shortest decimal that reads back, and null for what JSON has no number for.
struct FloatText {
    float value;
    const char* trace;
    const char* json;
};
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
// A NaN prints without its sign, though some printf implementations write -nan. JSON gets null for
// infinities of either sign and for NaN.
const FloatText kFloatTexts[] = {
    {2.0f, "2", "2.0"},
    {0.1f, "0.100000001", "0.1"},
    {-1.11044598f, "-1.11044598", "-1.110446"},
    {4071.00806f, "4071.00806", "4071.008"},
    {kFloatMax, "3.40282347e+38", "3.4028235e+38"},
    {std::numeric_limits<float>::denorm_min(), "1.40129846e-45", "1e-45"},
    {kInf, "inf", "null"},
    {-kInf, "-inf", "null"},
    {kNan, "nan", "null"},
    {-kNan, "nan", "null"},
};

TEST(SwarmTraceFloat, PrintsLikePrintfWithNineDigits)
{
    for (const FloatText& c : kFloatTexts)
        EXPECT_EQ(FormatTraceFloat(c.value), c.trace);
}

TEST(SwarmTraceFloat, NineDigitsGiveBackTheExactFloat)
{
    // 0x7F800000 is the bit pattern of infinity, so the loop covers zero, denormals and normal
    // numbers, about 32,600 samples in all. The odd stride keeps changing the low bits of the
    // fraction, where a lost digit would show.
    for (std::uint64_t bits = 0; bits < 0x7F800000u; bits += 65521u) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        const std::string text = FormatTraceFloat(value);
        ASSERT_EQ(Bits(std::strtof(text.c_str(), nullptr)),
                  static_cast<std::uint32_t>(bits))
            << text;
    }
}

TEST(SwarmTrace, CsvHasAHeaderThenOneRowPerParticleAndStep)
{
    CSwarm swarm(4, 3, 2);
    swarm.Reset();
    std::ostringstream out;
    ASSERT_TRUE(WriteSwarmTrace(swarm, {3, TraceFormat::Csv}, out));

    const std::vector<std::string> lines = Split(out.str(), '\n');
    ASSERT_EQ(lines.size(), 1u + 3u * 4u);
    EXPECT_EQ(lines[0], "iteration,particle,x,y,z,fitness,bestFitness,guide");
    // Split gives the same lines with or without a final newline, so that needs a check of its
    // own.
    EXPECT_EQ(out.str().back(), '\n');
    EXPECT_EQ(swarm.m_iteration, 3);

    // Replay the same Steps and compare every field.
    CSwarm twin(4, 3, 2);
    // The twin is built and Reset like the traced swarm, then stepped alongside the rows, so that
    // each row is compared with the state right after its Step.
    twin.Reset();
    for (int step = 1; step <= 3; ++step) {
        twin.Step();
        for (std::size_t i = 0; i < 4; ++i) {
            const Particle& p = twin.m_particles[i];
            // The added 1 passes over the header: Step 2, particle 1 is line (2 - 1) * 4 + 1 + 1 =
            // 6.
            const std::vector<std::string> fields = Split(lines[(step - 1) * 4 + i + 1], ',');
            ASSERT_EQ(fields.size(), 8u) << lines[(step - 1) * 4 + i + 1];
            EXPECT_EQ(fields[0], std::to_string(step));
            EXPECT_EQ(fields[1], std::to_string(i));
            EXPECT_EQ(fields[2], FormatTraceFloat(p.position[0]));
            EXPECT_EQ(fields[3], FormatTraceFloat(p.position[1]));
            EXPECT_EQ(fields[4], FormatTraceFloat(p.position[2]));
            EXPECT_EQ(fields[5], FormatTraceFloat(p.fitness));
            EXPECT_EQ(fields[6], FormatTraceFloat(p.bestFitness));
            // The guide is the one chosen from the costs after the Step, and is repeated on all
            // four rows of that Step.
            EXPECT_EQ(fields[7], std::to_string(twin.ChooseGuide()));
        }
    }
}

TEST(SwarmTrace, SummaryNamesEachStepsGuideAndItsCosts)
{
    CSwarm swarm;
    swarm.Reset();
    std::ostringstream out;
    ASSERT_TRUE(WriteSwarmTrace(swarm, {3, TraceFormat::Summary}, out));
    const std::vector<std::string> lines = Split(out.str(), '\n');
    // These guides belong to the default swarm with its default seed, so a change to the random
    // sequence or to the arithmetic of a Step can move them. The space at the end keeps 161 from
    // matching a longer number.
    const char* const guides[] = {"1 161 ", "2 101 ", "3 162 "};
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].rfind(guides[i], 0), 0u) << lines[i];
        EXPECT_EQ(Split(lines[i], ' ').size(), 5u) << lines[i];
    }
}

TEST(SwarmTrace, StepCostsFollowTheGuideTheFiniteCostsAndThePersonalBests)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<float> fitness, bestFitness;
        std::size_t guide;
        float guideCost, meanCost, bestCost;
    };
    // In the first case the mean is (3 + 1 + 5) / 3 = 3, and the best cost, 0.5, belongs to
    // particle 3 although the guide is particle 2. With all costs infinite the guide is the last
    // particle, by the same rule for equal costs.
    const Case cases[] = {
        {"an infinite cost stays out of the mean; the best is the lowest personal best",
         {3.0f, inf, 1.0f, 5.0f}, {2.0f, kFloatMax, 1.0f, 0.5f}, 2, 1.0f, 3.0f, 0.5f},
        {"the later of equal costs is the guide", {2.0f, 1.0f, 1.0f, inf}, {2.0f, 1.0f, 1.0f, 9.0f},
         2, 1.0f, 4.0f / 3.0f, 1.0f},
        // Summed in floats the two 1s would vanish against 2^24, and the mean be 5592405.5.
        {"the mean is summed in double", {16777216.0f, 1.0f, 1.0f, inf}, {1.0f, 1.0f, 1.0f, 1.0f},
         2, 1.0f, 5592406.0f, 1.0f},
        {"nothing finite: the mean of costs all infinite is infinite, and no personal best is "
         "measured yet",
         {inf, inf, inf, inf}, {kFloatMax, kFloatMax, kFloatMax, kFloatMax}, 3, inf, inf, kFloatMax},
    };
    for (const Case& c : cases) {
        CSwarm swarm(4, 3, 1);
        // The swarm is filled by hand and neither Reset nor stepped, so the costs measured are
        // exactly those of the case.
        swarm.m_iteration = 7;
        for (std::size_t i = 0; i < 4; ++i) {
            Particle p;
            p.position = p.bestPosition = p.previousPosition = {0.0f, 0.0f, 0.0f};
            p.fitness = c.fitness[i];
            p.bestFitness = c.bestFitness[i];
            swarm.m_particles.push_back(p);
        }
        const StepCosts costs = MeasureStepCosts(swarm);
        EXPECT_EQ(costs.iteration, 7) << c.what;
        EXPECT_EQ(costs.guide, c.guide) << c.what;
        // Comparing bits asks for the exact float, with no tolerance for rounding, and works for
        // infinities too.
        EXPECT_EQ(Bits(costs.guideCost), Bits(c.guideCost)) << c.what;
        EXPECT_EQ(Bits(costs.meanCost), Bits(c.meanCost)) << c.what << ": " << costs.meanCost;
        EXPECT_EQ(Bits(costs.bestCost), Bits(c.bestCost)) << c.what;
    }
}

TEST(SwarmTraceJson, FloatsAreShortNumbersOrNull)
{
    for (const FloatText& c : kFloatTexts)
        EXPECT_EQ(FormatJsonFloat(c.value), c.json);
}

TEST(SwarmTraceJson, FloatsComeBackReadAsFloatsOrAsDoubles)
{
    // Most JSON readers parse a number as a double; rounding that to a float must give back
    // the float, as reading it as a float directly does. 7.038531e-26, the shortest decimal of
    // the float with bits 0x15ae43fd, read as a double rounds to its neighbour.
    std::vector<std::uint32_t> patterns = {0x15ae43fdu};
    for (std::uint64_t bits = 0; bits < 0x7F800000u; bits += 65521u)
        patterns.push_back(static_cast<std::uint32_t>(bits));
    for (const std::uint32_t pattern : patterns) {
        // Setting the top bit adds the negative of each value, including negative zero, which ==
        // could not tell from zero.
        for (const std::uint32_t bits : {pattern, pattern | 0x80000000u}) {
            const std::string text = FormatJsonFloat(std::bit_cast<float>(bits));
            ASSERT_EQ(Bits(std::strtof(text.c_str(), nullptr)), bits) << text;
            ASSERT_EQ(Bits(static_cast<float>(std::strtod(text.c_str(), nullptr))), bits) << text;
        }
    }
    // The shortest decimal would fail the check through a double, so the formatter has to write
    // something else for this float.
    EXPECT_NE(FormatJsonFloat(std::bit_cast<float>(0x15ae43fdu)), "7.038531e-26");
}

// A stream whose every write fails, as on a full disk.
class FailingBuffer : public std::streambuf {
protected:
    // Single characters go through overflow and blocks through xsputn, so both have to fail for no
    // output to get through.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(SwarmTrace, StopsAndSaysSoWhenTheStreamFails)
{
    FailingBuffer buffer;
    for (TraceFormat format : {TraceFormat::Csv, TraceFormat::Summary, TraceFormat::Jsonl}) {
        // A stream stays in its failed state, so each format gets a new one; the buffer keeps no
        // state and can be shared.
        std::ostream out(&buffer);
        CSwarm swarm(2, 3, 2);
        swarm.Reset();
        EXPECT_FALSE(WriteSwarmTrace(swarm, {1000, format}, out));
        // Of the 1000 Steps asked for, at most one may be taken before the failure is noticed;
        // none is also fine, as when the CSV header already fails.
        EXPECT_LE(swarm.m_iteration, 1);
    }
}

}  // namespace
