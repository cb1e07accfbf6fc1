// CGLView on a real window: the default scene, its three axes, is on screen at every size,
// with the perspective that its OnSize keeps in step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RecordingView.h"
#include "ViewHost.h"
#include "glview/CGLView.h"
#include "platform/headless/RecordingMessageBoxes.h"

namespace {

bool IsRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool IsGreen(QRgb p) { return qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60; }
bool IsBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; }

struct Axes {
    int redTip = -1;    // pixels right of the centre
    int greenTip = -1;  // pixels above the centre
    int bluePixels = 0;
    bool blackCorners = false;
};

Axes FindAxes(const QImage& image)
{
    Axes axes;
    const int cx = image.width() / 2;
    const int cy = image.height() / 2;
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx; x < image.width(); ++x)
            if (IsRed(image.pixel(x, y)))
                axes.redTip = std::max(axes.redTip, x - cx);
    for (int x = cx - 3; x <= cx + 3; ++x)
        for (int y = 0; y <= cy; ++y)
            if (IsGreen(image.pixel(x, y)))
                axes.greenTip = std::max(axes.greenTip, cy - y);
    for (int y = cy - 12; y <= cy + 12; ++y)
        for (int x = cx - 12; x <= cx + 12; ++x)
            axes.bluePixels += IsBlue(image.pixel(x, y));
    const int w = image.width() - 1, h = image.height() - 1;
    axes.blackCorners = (image.pixel(0, 0) & 0xFFFFFF) == 0 && (image.pixel(w, 0) & 0xFFFFFF) == 0 &&
                        (image.pixel(0, h) & 0xFFFFFF) == 0 && (image.pixel(w, h) & 0xFFFFFF) == 0;
    return axes;
}

TEST(GLViewOnQt, DrawsItsAxesOnScreenAtEverySize)
{
    const platform::headless::RecordingMessageBoxes boxes;

    CGLView view;
    ViewHost host;
    ASSERT_TRUE(host.open(view, 300, 300));
    const qreal ratio = host.widget->devicePixelRatioF();

    // A unit along x or y, seen from 4 units away through 40 degrees of height, spans
    // this share of half the height, whatever the width.
    const double unit = 1.0 / (4.0 * std::tan(20.0 * M_PI / 180.0));
    // Each wide enough for the red tip to stay inside.
    const std::pair<int, int> sizes[] = {{300, 300}, {400, 200}, {260, 360}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        host.top->resize(width, height);
        host.widget->setGeometry(0, 0, width, height);
        const double expected = unit * qRound(height * ratio) / 2.0;
        // The picture at the new size reaches the screen after a paint and a swap.
        QImage image;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            image = Grab(host.window());
            return image.width() == qRound(width * ratio) &&
                   std::abs(FindAxes(image).redTip - expected) <= 3.0;
        }, 5000));
        ASSERT_EQ(image.width(), qRound(width * ratio));
        const Axes axes = FindAxes(image);
        EXPECT_NEAR(axes.redTip, expected, 3.0);
        EXPECT_NEAR(axes.greenTip, expected, 3.0);
        EXPECT_GT(axes.bluePixels, 0);
        EXPECT_TRUE(axes.blackCorners);
    }
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;
}

// A view written for a palette display asks for colour indices; this display shows true
// colour and meets the request with an RGBA format, so the view gets a context and no palette.
class ColourIndexView : public CGLView {
public:
    bool hasContext() const { return m_context != nullptr; }
    const platform::Palette* palette() const { return m_palette.get(); }
    platform::PixelFormatDescriptor format() const
    {
        platform::PixelFormatDescriptor pfd;
        pfd.pixelType = platform::PFD_TYPE_COLORINDEX;
        if (m_dc)
            m_dc->describePixelFormat(m_dc->getPixelFormat(), platform::kPixelFormatDescriptorSize,
                                      &pfd);
        return pfd;
    }

protected:
    void SelectVideoMode(int& colourMode, int& depthMode, int& doubleBuffer) override
    {
        colourMode = 0;
        depthMode = 0;
        doubleBuffer = 1;
    }
};

TEST(GLViewOnQt, ColourIndexRequestGetsTrueColourAndDraws)
{
    const platform::headless::RecordingMessageBoxes boxes;
    ColourIndexView view;
    ViewHost host;
    ASSERT_TRUE(host.create(view));
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;
    EXPECT_TRUE(view.hasContext());
    EXPECT_EQ(view.palette(), nullptr);
    const platform::PixelFormatDescriptor pfd = view.format();
    EXPECT_EQ(pfd.pixelType, platform::PFD_TYPE_RGBA);
    EXPECT_EQ(pfd.flags & platform::PFD_NEED_PALETTE, 0u);
    EXPECT_NE(pfd.flags & platform::PFD_DOUBLEBUFFER, 0u);

    ASSERT_TRUE(host.show(300, 300));
    Axes axes;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        axes = FindAxes(Grab(host.window()));
        return axes.redTip > 0 && axes.greenTip > 0 && axes.bluePixels > 0;
    }, 5000));
    EXPECT_GT(axes.redTip, 0);
    EXPECT_GT(axes.greenTip, 0);
    EXPECT_GT(axes.bluePixels, 0);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;
}

}  // namespace
