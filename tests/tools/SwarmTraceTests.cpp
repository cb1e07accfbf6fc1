#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "swarm/Random.h"
#include "swarm/Swarm.h"
#include "tests/swarm/SwarmTestSupport.h"
#include "tools/zarvex-swarm/SwarmTrace.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

TEST(SwarmTraceFloat, PrintsLikePrintfWithNineDigits)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {2.0f, "2"},
        {0.1f, "0.100000001"},
        {-1.11044598f, "-1.11044598"},
        {4071.00806f, "4071.00806"},
        {kFloatMax, "3.40282347e+38"},
        {std::numeric_limits<float>::denorm_min(), "1.40129846e-45"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {-nan, "nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTraceFloat(c.value), c.text);
}

TEST(SwarmTraceFloat, NineDigitsGiveBackTheExactFloat)
{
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
    FreshGenerator fresh;
    CSwarm swarm(4, 3, 2);
    swarm.Reset();
    std::ostringstream out;
    ASSERT_TRUE(WriteSwarmTrace(swarm, 3, TraceFormat::Csv, out));

    const std::vector<std::string> lines = Split(out.str(), '\n');
    ASSERT_EQ(lines.size(), 1u + 3u * 4u);
    EXPECT_EQ(lines[0], "iteration,particle,x,y,z,fitness,bestFitness,guide");
    EXPECT_EQ(out.str().back(), '\n');
    EXPECT_EQ(swarm.m_iteration, 3);

    // Replay the same Steps and compare every field.
    SetRandomStateForTesting(1);
    CSwarm twin(4, 3, 2);
    twin.Reset();
    for (int step = 1; step <= 3; ++step) {
        twin.Step();
        for (std::size_t i = 0; i < 4; ++i) {
            const Particle& p = twin.m_particles[i];
            const std::vector<std::string> fields = Split(lines[(step - 1) * 4 + i + 1], ',');
            ASSERT_EQ(fields.size(), 8u) << lines[(step - 1) * 4 + i + 1];
            EXPECT_EQ(fields[0], std::to_string(step));
            EXPECT_EQ(fields[1], std::to_string(i));
            EXPECT_EQ(fields[2], FormatTraceFloat(p.position[0]));
            EXPECT_EQ(fields[3], FormatTraceFloat(p.position[1]));
            EXPECT_EQ(fields[4], FormatTraceFloat(p.position[2]));
            EXPECT_EQ(fields[5], FormatTraceFloat(p.fitness));
            EXPECT_EQ(fields[6], FormatTraceFloat(p.bestFitness));
            EXPECT_EQ(fields[7], std::to_string(twin.ChooseGuide()));
        }
    }
}

TEST(SwarmTrace, SummaryNamesEachStepsGuide)
{
    FreshGenerator fresh;
    CSwarm swarm;
    swarm.Reset();
    std::ostringstream out;
    ASSERT_TRUE(WriteSwarmTrace(swarm, 3, TraceFormat::Summary, out));
    EXPECT_EQ(out.str(), "1 161\n2 101\n3 162\n");
}

// A stream whose every write fails, as on a full disk.
class FailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(SwarmTrace, StopsAndSaysSoWhenTheStreamFails)
{
    FreshGenerator fresh;
    FailingBuffer buffer;
    for (TraceFormat format : {TraceFormat::Csv, TraceFormat::Summary}) {
        std::ostream out(&buffer);
        CSwarm swarm(2, 3, 2);
        swarm.Reset();
        EXPECT_FALSE(WriteSwarmTrace(swarm, 1000, format, out));
        EXPECT_LE(swarm.m_iteration, 1);
    }
}

}  // namespace
