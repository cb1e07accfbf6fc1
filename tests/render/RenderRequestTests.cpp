// The checks of what a front end asks render/ to make, in the names each front end gives its
// values: no GL is needed for any of them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "render/RenderRequest.h"

namespace {

// The command line's spellings. Tests that pass {} instead get the default names, without dashes,
// so one problem can be checked in both wordings.
RenderNames OptionNames()
{
    RenderNames names;
    names.shape = {"--particles", "--targets", "--space", "--seed"};
    names.size = "--size";
    names.iterations = "--iterations";
    names.every = "--every";
    names.fps = "--fps";
    return names;
}

// High enough that the amount of output is not what these requests are refused for.
constexpr std::uint64_t kPlenty = std::uint64_t{1} << 50;

TEST(RenderRequest, FrameSizesAreJudgedAgainstGlsLimitOrAnIntsWithoutIt)
{
    const PixelSizeInput large{99999, 600};
    EXPECT_EQ(*FrameSizeProblem(large, "size", 16384), "size 99999x600 is too large (at most 16384 pixels a side)");
    // A limit of 0 means that GL's is not known yet; 99999 fits an int, so it passes for now.
    EXPECT_EQ(FrameSizeProblem(large, "size", 0), std::nullopt);
    // Beyond any int: too large whatever GL says, and no int's limit is quoted without GL.
    const PixelSizeInput huge{WholeInput(0, 1, "99999999999999999999"), 1};
    // The message quotes the digits as given in the third argument, not the 0 in the first.
    EXPECT_EQ(*FrameSizeProblem(huge, "--size", 0), "--size 99999999999999999999x1 is too large");
    // 2^31 is one more than the largest 32-bit int, 2147483647.
    EXPECT_EQ(*FrameSizeProblem({std::int64_t{1} << 31, 1}, "--size", 0), "--size 2147483648x1 is too large");
    // The width is judged first.
    EXPECT_EQ(*FrameSizeProblem({0, std::int64_t{1} << 40}, "size", 0),
              "size 0x1099511627776: width and height must be at least 1");
    // The last pair with its sides swapped: the width's excess is now reported and the height of 0
    // is not.
    EXPECT_EQ(*FrameSizeProblem({std::int64_t{1} << 40, 0}, "size", 0), "size 1099511627776x0 is too large");
    // Both bounds are inclusive: 1 and 16384 pass.
    EXPECT_EQ(FrameSizeProblem({1, 16384}, "size", 16384), std::nullopt);
}

TEST(RenderRequest, ASizeBeyondAnIntWaitsForGlAndHoldsBackTheChecksThatNeedIt)
{
    RenderRequest request;
    request.kind = OutputKind::Mp4;
    EXPECT_EQ(*TakeFrameSize(request, {-1, 600}, "size"), "size -1x600: width and height must be at least 1");
    EXPECT_EQ(TakeFrameSize(request, {801, 601}, "size"), std::nullopt);
    EXPECT_EQ(request.size, (PixelSize{801, 601}));
    // Both sides are odd, and the suggestion takes one off each.
    EXPECT_EQ(*RenderRequestProblem(request, {}, kPlenty),
              "size 801x601: an MP4 film (H.264, yuv420p) needs an even width and height; try 800x600");
    // 2^31 does not fit the request's size, so it is neither stored as a good size nor refused.
    // The height of 601 is still odd, yet the check for even sides stays silent while sizeAwaitsGl
    // is set.
    EXPECT_EQ(TakeFrameSize(request, {std::int64_t{1} << 31, 601}, "size"), std::nullopt);
    EXPECT_TRUE(request.sizeAwaitsGl);
    EXPECT_EQ(RenderRequestProblem(request, {}, kPlenty), std::nullopt);
    // A film's rate does not depend on its size: it is judged all the same.
    request.every = 10'000'000;
    EXPECT_TRUE(RenderRequestProblem(request, {}, kPlenty));
}

TEST(RenderRequest, TicksAndRatesInTheCallersWords)
{
    EXPECT_EQ(TickProblem(200, "tick"), std::nullopt);
    // The last input is 2^64, which would wrap to 0, a valid tick, in 64 bits; it must be refused
    // instead.
    for (const WholeInput& tick : {WholeInput(201), WholeInput(-1), WholeInput(0, 1, "18446744073709551616")})
        EXPECT_EQ(*TickProblem(tick, "tick"), "tick must be from 0 to 200 (an iteration lasts 201 ticks)");

    struct Case {
        RealInput fps;
        const char* problem;
    };
    // Where a text is given the message quotes it, so "1e400" appears although the value is
    // infinity; without one the value itself is printed, as in -inf.
    const Case cases[] = {
        {RealInput(std::nan(""), "nan"), "--fps needs a number, not 'nan'"},
        {RealInput(-0.0, "-0"), "--fps must be greater than 0, not -0"},
        {RealInput(-std::numeric_limits<double>::infinity()), "--fps must be greater than 0, not -inf"},
        {RealInput(std::numeric_limits<double>::infinity(), "1e400"), "--fps 1e400 is too large (at most 1000)"},
        {RealInput(1000.5), "--fps 1000.5 is too large (at most 1000)"},
    };
    // With value_or, a rate that wrongly passes shows up as a readable mismatch, not as a read of
    // an empty optional.
    for (const Case& c : cases)
        EXPECT_EQ(FilmRateProblem(c.fps, "--fps").value_or("passed"), c.problem);
    EXPECT_EQ(FilmRateProblem(RealInput(1000.0), "fps"), std::nullopt);
}

TEST(RenderRequest, RequestProblemsNameTheValuesAsTheFrontEndDoes)
{
    RenderRequest film;
    film.kind = OutputKind::Gif;
    film.every = 10'000'000;
    // 20 / 10000000 is 0.000002 frames a second, far below 0.002.
    const std::string slow = " makes the film's rate 20/10000000 frames a second, below the least a film takes (0.002); ";
    EXPECT_EQ(*RenderRequestProblem(film, OptionNames(), kPlenty), "--every 10000000" + slow + "give --fps, or a smaller --every");
    EXPECT_EQ(*RenderRequestProblem(film, {}, kPlenty), "every 10000000" + slow + "give fps, or a smaller every");
    // A given fps replaces the rate worked out from `every`, so the blame moves to fps although
    // `every` is unchanged. The least rate, 0.002, is one frame in 1 / 0.002 = 500 s.
    film.fps = RealInput(0.001);
    EXPECT_EQ(*RenderRequestProblem(film, {}, kPlenty), "fps 0.001 is too small (at least 0.002: a frame in 500 s)");
    // A still's rate is nobody's concern.
    film.kind = OutputKind::Still;
    EXPECT_EQ(RenderRequestProblem(film, {}, kPlenty), std::nullopt);

    RenderRequest gif;
    gif.kind = OutputKind::Gif;
    // 1000 iterations of 201 ticks make 201000 frames when every tick is kept, too much for the
    // limit of 2^30 passed below.
    gif.iterations = 1000;
    const auto problem = RenderRequestProblem(gif, {}, std::uint64_t{1} << 30);
    ASSERT_TRUE(problem);
    // Only the advice is matched, which leaves the rest of the wording free.
    EXPECT_NE(problem->find("use every, fewer iterations or a smaller size"), std::string::npos) << *problem;
    EXPECT_EQ(gif.filmRate(), "20/1");
    gif.fps = RealInput(12.5, "12.50");
    // The rate is written from the value, not from the text "12.50".
    EXPECT_EQ(gif.filmRate(), "12.5");
}

}  // namespace
