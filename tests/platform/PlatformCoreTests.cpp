// The platform core: window classes, message boxes, palettes, the font factory, the view base.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Palette.h"
#include "platform/View.h"
#include "platform/WindowClass.h"

using namespace platform;

namespace {

TEST(WindowClasses, StandardClassIsThereAndNamesAreRegisteredOnce)
{
    WindowClass standard;
    ASSERT_TRUE(GetClassInfo(kStandardViewClass, &standard));
    EXPECT_EQ(standard.name, kStandardViewClass);
    EXPECT_TRUE(standard.backgroundBrush);
    // With a null output the call only answers whether the class exists.
    EXPECT_TRUE(GetClassInfo(kStandardViewClass, nullptr));

    // Marker values, to show that a failed lookup leaves the output as it was.
    WindowClass out{"untouched", 7, false};
    EXPECT_FALSE(GetClassInfo("CoreTestsNoSuchClass", &out));
    EXPECT_EQ(out.name, "untouched");

    EXPECT_TRUE(RegisterClass({"CoreTestsClass", CS_OWNDC, false}));
    EXPECT_FALSE(RegisterClass({"CoreTestsClass", CS_HREDRAW, true}));  // the first stays
    ASSERT_TRUE(GetClassInfo("CoreTestsClass", &out));
    // Style and brush both come from the first registration; the refused one had CS_HREDRAW and a
    // brush.
    EXPECT_EQ(out.style, CS_OWNDC);
    EXPECT_FALSE(out.backgroundBrush);
    EXPECT_FALSE(RegisterClass({"", 0, true}));
    EXPECT_FALSE(RegisterClass({kStandardViewClass, 0, false}));
}

TEST(MessageBoxes, WithoutASinkTheTextGoesToStandardErrorAndTheAnswerChangesNothing)
{
    // A null sink takes out whatever was installed before, and the scoped object puts that back
    // when the test ends.
    const ScopedMessageBoxSink none(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowMessageBox("Nothing to see", MessageIcon::Exclamation), IDOK);
    EXPECT_EQ(ShowMessageBox("Replace it?", MessageIcon::Question, MessageButtons::YesNo), IDNO);
    // One line of text for each box; the icon and the buttons are not printed.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Nothing to see\nReplace it?\n");
}

TEST(MessageBoxes, TheSinkGetsTextIconAndButtonsAndItsAnswerIsReturned)
{
    using Seen = std::tuple<std::string, MessageIcon, MessageButtons>;
    std::vector<Seen> seen;
    MessageBoxSink first = [&](const std::string& t, MessageIcon i, MessageButtons b) {
        seen.emplace_back(t, i, b);
        return IDCANCEL;
    };
    const MessageBoxSink before = SetMessageBoxSink(first);
    EXPECT_EQ(ShowMessageBox("one"), IDCANCEL);
    EXPECT_EQ(ShowMessageBox("two", MessageIcon::Error), IDCANCEL);
    // The sink's answer is passed on unchecked: IDCANCEL comes back even from a box offering only
    // Yes and No.
    EXPECT_EQ(ShowMessageBox("three", MessageIcon::Question, MessageButtons::YesNo), IDCANCEL);
    EXPECT_EQ(seen, (std::vector<Seen>{{"one", MessageIcon::None, MessageButtons::Ok},
                                       {"two", MessageIcon::Error, MessageButtons::Ok},
                                       {"three", MessageIcon::Question, MessageButtons::YesNo}}));

    // A sink that replaces itself while its box is shown finishes its own call safely.
    int inner = 0;
    SetMessageBoxSink([&](const std::string&, MessageIcon, MessageButtons) {
        SetMessageBoxSink([&](const std::string&, MessageIcon, MessageButtons) { return ++inner, IDOK; });
        return IDCANCEL;
    });
    // The sink that was called gives the answer, even though it has replaced itself by then. Its
    // successor is asked first for the next box, which is why inner ends at 1.
    EXPECT_EQ(ShowMessageBox("swap"), IDCANCEL);
    EXPECT_EQ(ShowMessageBox("after"), IDOK);
    EXPECT_EQ(inner, 1);
    // The sinks set here refer to local variables, so they must be gone before the test returns.
    SetMessageBoxSink(before);
}

TEST(MessageBoxes, AScopedSinkPutsBackTheOneBeforeIt)
{
    std::vector<std::string> outer, inner;
    const ScopedMessageBoxSink first([&](const std::string& t, MessageIcon, MessageButtons) {
        outer.push_back(t);
        return IDOK;
    });
    {
        const ScopedMessageBoxSink second([&](const std::string& t, MessageIcon, MessageButtons) {
            inner.push_back(t);
            return IDCANCEL;
        });
        EXPECT_EQ(ShowMessageBox("inside"), IDCANCEL);
    }
    // The inner sink took the place of the outer one without passing anything on, and its
    // destructor has put the outer one back by now.
    EXPECT_EQ(ShowMessageBox("outside"), IDOK);
    EXPECT_EQ(inner, std::vector<std::string>{"inside"});
    EXPECT_EQ(outer, std::vector<std::string>{"outside"});
}

TEST(Palettes, CreatedOnlyForCountsAPaletteCanHold)
{
    struct Case {
        std::size_t entries;
        bool made;
    };
    // The limits are 1 and 65535, the range of a 16-bit count without zero. 65536 and 1 << 24
    // would both be cut to 0 in 16 bits, so they have to be refused rather than shortened.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{256, true}, Case{65535, true},
                         Case{65536, false}, Case{1u << 24, false}}) {
        LogPalette lp;
        lp.entries.resize(c.entries, PaletteEntry{1, 2, 3, 0});
        const auto palette = CreatePalette(lp);
        EXPECT_EQ(palette != nullptr, c.made) << c.entries;
        if (palette) {
            EXPECT_EQ(palette->logPalette().entries.size(), c.entries);
            // The test never sets a version, so this is the one a LogPalette starts with.
            EXPECT_EQ(palette->logPalette().version, 0x300);
        }
    }
    const auto& defaults = DefaultPalette()->logPalette().entries;
    ASSERT_EQ(defaults.size(), 20u);
    EXPECT_EQ(defaults.front(), (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(defaults.back(), (PaletteEntry{255, 255, 255, 0}));
    // Each call gives the same object, which lets callers compare pointers to see whether the
    // default palette is selected.
    EXPECT_EQ(DefaultPalette(), DefaultPalette());
}

TEST(Fonts, TheInstalledFactoryMakesThemAndNoneWithout)
{
    // The factory is shared by the whole process, so the previous one is kept and put back at the
    // end.
    const FontFactory previous = SetFontFactory(nullptr);
    LogFont lf;
    lf.faceName = "Anything";
    EXPECT_EQ(CreateFontIndirect(lf), nullptr);

    // Keeps its own copy of the request, so the test can change lf afterwards and still read what
    // the font was made from.
    struct NamedFont : Font {
        explicit NamedFont(LogFont l) : lf(std::move(l)) {}
        const LogFont& logFont() const override { return lf; }
        bool glyph(int, GlyphBitmap&) const override { return false; }
        LogFont lf;
    };
    // A factory may answer null for a face it does not have, and CreateFontIndirect hands that
    // null on to its caller.
    SetFontFactory([](const LogFont& l) -> std::unique_ptr<Font> {
        if (l.faceName == "Missing")
            return nullptr;
        return std::make_unique<NamedFont>(l);
    });
    lf.height = 17;
    const auto font = CreateFontIndirect(lf);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->logFont().faceName, "Anything");
    EXPECT_EQ(font->logFont().height, 17);
    lf.faceName = "Missing";
    EXPECT_EQ(CreateFontIndirect(lf), nullptr);
    SetFontFactory(previous);
}

TEST(ViewBase, DefaultsFillTheStandardClassAndHandleNothing)
{
    // Overrides nothing but OnDraw, so the answers below are the base class's own.
    struct PlainView : View {
        void OnDraw() override {}
    } view;
    CreateStruct cs;
    EXPECT_TRUE(view.PreCreateWindow(cs));
    // The class name is filled in only where it was empty; a name already given, like "Mine"
    // below, is kept.
    EXPECT_EQ(cs.className, kStandardViewClass);
    CreateStruct named;
    named.className = "Mine";
    EXPECT_TRUE(view.PreCreateWindow(named));
    EXPECT_EQ(named.className, "Mine");
    EXPECT_EQ(named.style, WS_CHILD | WS_VISIBLE);

    // 0 lets creation go on, and the false answers after it leave erasing, cursor and commands to
    // others.
    EXPECT_EQ(view.OnCreate(cs), 0);
    EXPECT_FALSE(view.OnEraseBkgnd());
    EXPECT_FALSE(view.OnSetCursor(1, 0x200));
    EXPECT_FALSE(view.OnCmdMsg(32771, nullptr));
    EXPECT_EQ(view.GetWindow(), nullptr);
}

}  // namespace
