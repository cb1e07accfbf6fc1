// Help > About and the toolbar's last button: the box, its layout, and the animation
// standing still while it is open and playing after.
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <string>

#include "ProgramFixture.h"
#include "app/CAboutDialog.h"
#include "app/shell/Ids.h"
#include "platform/qt/ViewWindow.h"
#include "view/Commands.h"

namespace {

// The swarm view's animation plays exactly while its timer runs.
bool Playing(const CPSOView& view)
{
    // A missing window, or one of another type, makes the cast null and counts as not playing.
    const auto* window = dynamic_cast<const platform::qt::ViewWindow*>(view.GetWindow());
    return window && window->timers().running(CPSOView::kAnimationTimer);
}

using About = apptest::ProgramTest<>;

enum class Source { Toolbar, HelpMenu };
enum class Close { OkButton, Enter, Escape, CloseBox };

// Meant to be called from a ModalWatch action, while the box's own loop runs. The OK case relies
// on the box having a push button, and takes the first one found.
void CloseBox(QWidget* box, Close how)
{
    switch (how) {
    case Close::OkButton:
        box->findChild<QPushButton*>()->click();
        break;
    case Close::Enter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case Close::Escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Close::CloseBox:
        box->close();
        break;
    }
}

// Opens the box from both places, closes it in each of the four ways, and starts from playing,
// paused and stopped. The scene must move after closing in every case, so even a swarm paused or
// stopped beforehand ends up playing.
TEST_F(About, TheSwarmStandsStillWhileTheBoxIsOpenAndPlaysAfter)
{
    ASSERT_TRUE(Start());
    CPSOView* view = SwarmView();
    ASSERT_NE(view, nullptr);
    // Rotation moves the scene every frame, so every frame drawn shows.
    Frame().ExecuteCommand(ID_ROTATE);

    const struct {
        Source source;
        Close close;
        unsigned before;  // the command given before the box opens
    } cases[] = {
        {Source::Toolbar, Close::OkButton, ID_PLAY},
        {Source::HelpMenu, Close::Enter, ID_PAUSE},
        {Source::Toolbar, Close::Escape, ID_STOP},
        {Source::HelpMenu, Close::CloseBox, ID_PLAY},
    };
    for (const auto& c : cases) {
        // The trace packs both choices into one number: 11 is the Help menu closed by Enter, 2 the
        // toolbar closed by Escape.
        SCOPED_TRACE(static_cast<int>(c.source) * 10 + static_cast<int>(c.close));
        Frame().ExecuteCommand(c.before);
        QTest::qWait(100);

        // Declared before the watch, whose action writes to them by reference, so that they
        // outlive it.
        bool stillWhileOpen = false, titled = false;
        auto seen = apptest::WhenModalShown([&](QWidget* box) {
            titled = box->windowTitle() == QLatin1String("About Zarvex");
            // The pause reaches the view through the box's own loop, a little after the box shows.
            const bool paused = QTest::qWaitFor([&] { return !Playing(*view); }, 5000);
            // Exact comparison of floats is right here: with no tick in between, the values are
            // not recomputed, so the smallest difference means a frame went by.
            const float angle = view->Angle();
            const float interp = view->Interp();
            QTest::qWait(300);  // time for a tick or two, had the clock not stopped
            stillWhileOpen = paused && view->Angle() == angle && view->Interp() == interp;
            // The action has to close the box itself, or the modal loop, and with it the trigger
            // below, would not return.
            CloseBox(box, c.close);
        });
        if (c.source == Source::Toolbar) {
            Frame().GetToolBar().Buttons().back()->trigger();
        } else {
            QMenu* help = Menu(3);
            // The menu is not opened on screen, so the signal Qt sends before showing one is
            // emitted by hand.
            emit help->aboutToShow();
            help->actions().at(0)->trigger();
        }
        // The first star reaches the ModalWatch through its unique_ptr, the second asks it whether
        // the action ran.
        EXPECT_TRUE(**seen);
        EXPECT_TRUE(titled);
        EXPECT_TRUE(stillWhileOpen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        const float angle = view->Angle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->Angle() != angle; }, 5000))
            << "the animation plays after the box has closed";
    }
}

using AboutRoute = apptest::ProgramTest<apptest::FakeViewApp>;

// Checks the order of the two commands and the moment each one runs, using the fake view's record
// of whether a modal widget was active.
TEST_F(AboutRoute, PauseRunsInsideTheBoxsLoopAndPlayAfterItCloses)
{
    // The list must be set before Start, since the view gets its own copy of it when it is
    // created.
    app.Handle({ID_PLAY, ID_PAUSE});
    ASSERT_TRUE(Start());
    auto seen = apptest::WhenModalShown([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    Frame().ExecuteCommand(shell::ID_APP_ABOUT);
    EXPECT_TRUE(**seen);
    // When ExecuteCommand returns, only pause has run; play is still in the event queue until
    // processEvents delivers it.
    ASSERT_EQ(app.View()->commands.size(), 1u) << "play is posted, not sent";
    QApplication::processEvents();
    const auto& ran = app.View()->commands;
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].id, ID_PAUSE);
    EXPECT_TRUE(ran[0].modalOpen);
    EXPECT_EQ(ran[1].id, ID_PLAY);
    EXPECT_FALSE(ran[1].modalOpen);
}

// With its dialog resource gone the box cannot be built, yet pause and play must both still
// arrive, in that order.
TEST_F(AboutRoute, ABoxThatCannotBeShownStillPausesAndPlays)
{
    apptest::ResourceCopy resources;
    resources.Remove(QStringLiteral("dialog100.json"));
    app.SetResourceRoot(resources.Root());
    app.Handle({ID_PLAY, ID_PAUSE});
    ASSERT_TRUE(Start());
    bool modal = false;
    // The watch gives up after 300 ms, and the 350 ms wait below outlasts it while also delivering
    // the posted play. Closing a box that does appear keeps the test from hanging.
    auto seen = apptest::WhenModalShown([&](QWidget* w) { modal = true; w->close(); }, 300);
    Frame().ExecuteCommand(shell::ID_APP_ABOUT);
    QTest::qWait(350);
    EXPECT_FALSE(modal);
    std::vector<unsigned> ran;
    for (const auto& c : app.View()->commands)
        ran.push_back(c.id);
    EXPECT_EQ(ran, (std::vector<unsigned>{ID_PAUSE, ID_PLAY}));
    EXPECT_EQ(CAboutDialog().DoModal(), -1);
}

// The About box, noting which of its closing hooks ran.
class NotingAboutDialog : public CAboutDialog {
public:
    // Empty until a closing hook runs; if both ran, the later one would show.
    std::string hook;

protected:
    void OnOK() override
    {
        hook = "OnOK";
        CAboutDialog::OnOK();
    }
    void OnCancel() override
    {
        hook = "OnCancel";
        CAboutDialog::OnCancel();
    }
};

// Checks the result and the hook together, as a box could return the right value without passing
// through the virtual method a derived dialog overrides.
TEST_F(AboutRoute, DoModalSaysWhatClosedTheBoxAndEscapeCancelsAsTheCancelButtonWould)
{
    ASSERT_TRUE(Start());
    const struct {
        Close close;
        int result;
        std::string hook;
    } cases[] = {
        {Close::OkButton, shell::IDOK, "OnOK"},
        {Close::Enter, shell::IDOK, "OnOK"},
        {Close::Escape, shell::IDCANCEL, "OnCancel"},
        {Close::CloseBox, shell::IDCANCEL, "OnCancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.close));
        // The watch must exist before DoModal, which blocks until the action closes the box.
        auto seen = apptest::WhenModalShown([&](QWidget* box) { CloseBox(box, c.close); });
        // A new dialog for each case starts with an empty hook, so no case can pass on the name
        // left by the one before.
        NotingAboutDialog box;
        EXPECT_EQ(box.DoModal(), c.result);
        EXPECT_EQ(box.hook, c.hook);
        EXPECT_TRUE(**seen);
    }
}

// The action copies geometry and flags out while the box is open, and the checks run after it has
// closed, so a failed one cannot leave the box standing.
TEST_F(About, BoxShowsIconNameAndNoticeWithOkAtTopRight)
{
    ASSERT_TRUE(Start());
    QRect icon, name, notice, ok;
    QString nameText, noticeText;
    bool okIsDefault = false, okHasFocus = false, onlyOkTakesFocus = true, fixed = false;
    QWidget* owner = nullptr;
    auto seen = apptest::WhenModalShown([&](QWidget* box) {
        owner = box->parentWidget();
        // Equal minimum and maximum sizes are how Qt expresses a window the user cannot resize.
        fixed = box->minimumSize() == box->maximumSize();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // Labels are told apart by content: one with a picture is the icon, one reading
            // exactly the program's name is the name, and what remains is taken as the notice.
            if (!label->pixmap().isNull()) {
                icon = label->geometry();
            } else if (label->text() == QLatin1String("Zarvex")) {
                name = label->geometry();
                nameText = label->text();
            } else {
                notice = label->geometry();
                noticeText = label->text();
            }
            onlyOkTakesFocus = onlyOkTakesFocus && label->focusPolicy() == Qt::NoFocus;
        }
        auto* button = box->findChild<QPushButton*>();
        ok = button->geometry();
        okIsDefault = button->isDefault();
        okHasFocus = box->focusWidget() == button;  // has the focus whenever the box is active
        // This shares the flag with the size check, so a failure of `fixed` can also mean an OK
        // button reaching past the box's edge or an icon without area.
        if (ok.right() > box->width() || icon.isEmpty())
            fixed = false;
        box->close();
    });
    Frame().ExecuteCommand(shell::ID_APP_ABOUT);
    ASSERT_TRUE(**seen);
    EXPECT_EQ(owner, &Frame());
    EXPECT_TRUE(fixed);
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(nameText, QStringLiteral("Zarvex"));
    EXPECT_FALSE(noticeText.isEmpty());
    // Icon at the left, the name above the notice, both right of the icon, OK right of both
    // and at the top.
    EXPECT_LT(icon.right(), name.left());
    EXPECT_EQ(name.left(), notice.left());
    // QRect's bottom is top + height - 1: a name 16 high at 10 ends at 25, and the notice may
    // start at 26.
    EXPECT_LT(name.bottom(), notice.top());
    EXPECT_LT(name.right(), ok.left());
    // OK has to begin above the name's lower edge, which puts it level with the name or higher.
    EXPECT_LT(ok.top(), name.bottom());
    EXPECT_TRUE(okIsDefault);
    EXPECT_TRUE(okHasFocus);
    EXPECT_TRUE(onlyOkTakesFocus);
}

}  // namespace
