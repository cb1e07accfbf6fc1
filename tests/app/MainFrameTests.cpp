// The program started for real on the display: caption, menus, keys, toolbar, status bar,
// start-up with a file, start-up failures, exit.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>

#include "ProgramFixture.h"
#include "app/ResourceIds.h"
#include "app/shell/Ids.h"
#include "view/Commands.h"

namespace {

using Program = apptest::ProgramTest<>;

TEST_F(Program, StartsUntitledWithMenusBarsAndTheSwarmAnimating)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(NativeTitle(), QStringLiteral("Zarvex - Untitled"));

    QStringList menus;
    for (QAction* a : Frame().menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&View", "&Swarm", "&Help"}));
    // Folds an action's wording, enabled state and check state into one string, so a single list
    // comparison covers all three. "&Toolbar [x]" stands for an enabled, checkable, checked item;
    // a greyed one would read "&Toolbar (disabled) [x]", and an item that isn't checkable gets no
    // brackets at all.
    auto texts = [](const QList<QAction*>& items) {
        QStringList out;
        for (QAction* a : items)
            out << a->text() + (a->isEnabled() ? "" : " (disabled)") +
                       (a->isCheckable() ? (a->isChecked() ? " [x]" : " [ ]") : "");
        return out;
    };
    EXPECT_EQ(texts(MenuItems(0)), QStringList{"E&xit"});
    EXPECT_EQ(texts(MenuItems(1)), (QStringList{"&Toolbar [x]", "&Status Bar [x]"}));
    EXPECT_EQ(texts(MenuItems(3)), QStringList{"&About Zarvex..."});

    shell::ToolBar& bar = Frame().GetToolBar();
    EXPECT_EQ(Frame().toolBarArea(&bar), Qt::TopToolBarArea);
    EXPECT_TRUE(bar.isVisible());
    // Separators carry no command, so they become "|" and every other action becomes the number
    // kept in its data. The comparison therefore fixes the order of the buttons and the place of
    // the gap as well as the commands themselves.
    QStringList layout;
    for (QAction* a : bar.actions())
        layout << (a->isSeparator() ? QStringLiteral("|") : QString::number(a->data().toUInt()));
    EXPECT_EQ(layout, (QStringList{"32771", "32772", "32774", "32775", "32776", "|", "57664"}));
    Frame().UpdateCmdUI();
    for (QAction* a : bar.Buttons()) {
        EXPECT_TRUE(a->isEnabled()) << a->data().toUInt();
        EXPECT_FALSE(a->isCheckable()) << "no button is ever shown pressed";
        EXPECT_EQ(bar.widgetForAction(a)->size(), QSize(23, 22));
    }

    shell::StatusBar& status = Frame().GetStatusBar();
    EXPECT_TRUE(status.isVisible());
    // Asserted rather than expected, since the loop below goes on to index panes 1 to 3.
    ASSERT_EQ(status.PaneCount(), 4);
    EXPECT_EQ(status.PaneText(0), QStringLiteral("Ready"));
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(status.PaneLabel(i)->isVisible());
        EXPECT_GT(status.PaneLabel(i)->width(), 0);
    }

    // The view fills the client area and is animating already.
    CPSOView* view = SwarmView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Frame().centralWidget(), shell::ToQt(Frame().GetActiveView()->Window()));
    // Any change of value counts as animation, so the comparison is exact and has no direction.
    // The wait runs the event loop between checks, without which nothing driven by events could
    // move the value on.
    const float before = view->Interp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->Interp() != before; }, 5000));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(Program, PointingAtAButtonShowsItsPromptAndOnlyAboutHasATooltip)
{
    ASSERT_TRUE(Start());
    Frame().activateWindow();
    shell::ToolBar& bar = Frame().GetToolBar();
    // Rows are matched to buttons by position, and the id only labels a failure. A null prompt
    // means the exact wording isn't compared, just that the pane doesn't say "Ready"; a null
    // tooltip means that none may appear.
    const struct {
        unsigned id;
        const char* prompt;
        const char* tooltip;
    } cases[] = {
        {32771, "Set the algorithm going", nullptr},
        {32772, "Pause the algorithm", nullptr},
        {32774, "Stop this algorithm and reset", nullptr},
        {32775, "Reset and play", nullptr},
        {32776, "Toggle rotating display", nullptr},
        {57664, nullptr, "About"},
    };
    // The loop indexes the table and the button list with the same counter, so a difference in
    // length has to stop the test here.
    ASSERT_EQ(bar.Buttons().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].id);
        QWidget* button = bar.widgetForAction(bar.Buttons()[i]);
        QTest::mouseMove(button, button->rect().center());
        if (cases[i].prompt) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return Frame().GetStatusBar().PaneText(0) == QLatin1String(cases[i].prompt); }, 5000))
                << Frame().GetStatusBar().PaneText(0).toStdString();
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().GetStatusBar().PaneText(0) != "Ready"; }, 5000));
        }

        QToolTip::hideText();
        // The help event is sent by hand because Qt would otherwise send it only after the pointer
        // has rested on the button for a while. Local and global positions are both given, as the
        // event carries both.
        QHelpEvent help(QEvent::ToolTip, button->rect().center(), button->mapToGlobal(button->rect().center()));
        QApplication::sendEvent(button, &help);
        if (cases[i].tooltip) {
            EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
            EXPECT_EQ(QToolTip::text(), QLatin1String(cases[i].tooltip));
        } else {
            // An absence can't be waited for as a condition, so the event loop gets a fixed 100 ms
            // in which an unwanted tooltip could show itself.
            QTest::qWait(100);
            EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
        }
    }
    // Away from the buttons the idle message comes back.
    QTest::mouseMove(Frame().centralWidget(), Frame().centralWidget()->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().GetStatusBar().PaneText(0) == "Ready"; }, 5000));
}

TEST_F(Program, AHighlightedMenuItemShowsItsPromptUntilTheMenuCloses)
{
    ASSERT_TRUE(Start());
    // Menu and item are positions counted from zero, not command ids: {2, 1} is the second entry
    // of the third menu. Adding or moving a menu entry shifts these numbers.
    const struct {
        int menu, item;
        const char* prompt;
    } cases[] = {
        {0, 0, "Quit the application; prompts to save documents"},
        {1, 0, "Show or hide the toolbar"},
        {1, 1, "Show or hide the status bar"},
        {2, 0, "Change the swarm's shape, seed and rules"},
        {2, 1, "Show or hide each particle's recent path"},
        {3, 0, "Show the program's information, version number and copyright"},
    };
    shell::StatusBar& status = Frame().GetStatusBar();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        QMenu* menu = Menu(c.menu);
        // Making the title active on the menu bar opens its menu as a user would. The menu has to
        // be on screen before the pointer is moved, because the item's position is taken from the
        // menu's own geometry.
        Frame().menuBar()->setActiveAction(Frame().menuBar()->actions().at(c.menu));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* item = menu->actions().at(c.item);
        QTest::mouseMove(menu, menu->actionGeometry(item).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return status.PaneText(0) == QLatin1String(c.prompt); }, 5000))
            << status.PaneText(0).toStdString();
        // One Escape goes to the open menu and one to the menu bar, which can keep its title
        // highlighted after the menu has gone. The wait then asks for both a hidden menu and
        // "Ready", so the next case can't pass on a prompt left from this one.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(Frame().menuBar(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible() && status.PaneText(0) == "Ready"; }, 5000))
            << status.PaneText(0).toStdString();
    }
}

TEST_F(Program, ViewTogglesHideAndShowTheirBarsAndCheckMarks)
{
    ASSERT_TRUE(Start());
    const struct {
        int item;
        QWidget* bar;
    } cases[] = {{0, &Frame().GetToolBar()}, {1, &Frame().GetStatusBar()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Measured afresh for each bar while both are showing. Hiding the bar must give a greater
        // height than this, and showing it again must bring back exactly this one.
        const int viewHeight = Frame().centralWidget()->height();
        MenuItems(1)[c.item]->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(c.bar->isVisible());
        EXPECT_FALSE(MenuItems(1)[c.item]->isChecked());
        // The layout may settle some time after the bar is hidden, so the height is polled for up
        // to five seconds instead of being read once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().centralWidget()->height() > viewHeight; }, 5000))
            << "the view takes the space the bar leaves";

        MenuItems(1)[c.item]->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(c.bar->isVisible());
        EXPECT_TRUE(MenuItems(1)[c.item]->isChecked());
        EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().centralWidget()->height() == viewHeight; }, 5000));
    }
}

TEST_F(Program, ToolbarFloatsWhenDraggedAwayAndDocksOnAnySide)
{
    ASSERT_TRUE(Start());
    shell::ToolBar& bar = Frame().GetToolBar();
    EXPECT_EQ(bar.allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_TRUE(bar.isMovable());
    EXPECT_TRUE(bar.isFloatable());

    // Dragged by its grip into the middle of the view, it floats; dragged by its grip to the
    // frame's left edge, it docks there, upright. The pointer is the display's own.
    auto grip = [&] { return bar.mapToGlobal(QPoint(4, bar.height() / 2)); };
    ASSERT_TRUE(apptest::DragPointer(grip(), Frame().mapToGlobal(Frame().rect().center())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.isFloating(); }, 5000));
    // Floating, its buttons still show their prompts in the frame's status bar.
    QWidget* play = bar.widgetForAction(bar.Buttons().front());
    QTest::mouseMove(play, play->rect().center());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Frame().GetStatusBar().PaneText(0) == QLatin1String("Set the algorithm going"); }, 5000))
        << Frame().GetStatusBar().PaneText(0).toStdString();
    // The drop point is two pixels inside the frame's left edge, halfway down.
    ASSERT_TRUE(apptest::DragPointer(grip(), Frame().mapToGlobal(QPoint(2, Frame().height() / 2))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.isFloating(); }, 5000));
    EXPECT_EQ(Frame().toolBarArea(&bar), Qt::LeftToolBarArea);
    EXPECT_EQ(bar.orientation(), Qt::Vertical);

    // Each side takes it, vertical on the left and right.
    const struct {
        Qt::ToolBarArea area;
        Qt::Orientation orientation;
    } sides[] = {{Qt::LeftToolBarArea, Qt::Vertical},
                 {Qt::BottomToolBarArea, Qt::Horizontal},
                 {Qt::RightToolBarArea, Qt::Vertical},
                 {Qt::TopToolBarArea, Qt::Horizontal}};
    // Adding a toolbar the main window already has moves it instead of making a second one, so the
    // same bar passes through all four areas. The list ends with the top.
    for (const auto& side : sides) {
        Frame().addToolBar(side.area, &bar);
        QApplication::processEvents();
        EXPECT_EQ(Frame().toolBarArea(&bar), side.area);
        EXPECT_EQ(bar.orientation(), side.orientation);
        EXPECT_FALSE(bar.isFloating());
    }
}

TEST_F(Program, KeysWithoutAHandlerDoNothingWhileCtrlSAsksForAName)
{
    ASSERT_TRUE(Start());
    Frame().activateWindow();
    // Qt runs a window's shortcuts only while that window is active. Without this wait the keys
    // could be ignored for that reason, and the loop below would pass without having tested
    // anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    // Several commands have two key combinations, such as Ctrl+Z and Alt+Backspace for 57643. Both
    // are listed, as each combination is a separate binding that could go wrong by itself.
    const struct {
        const char* keys;
        unsigned id;
    } cases[] = {
        {"Ctrl+N", 57600},        {"Ctrl+O", 57601},    {"Ctrl+Z", 57643},
        {"Ctrl+X", 57635},        {"Ctrl+C", 57634},    {"Ctrl+V", 57637},
        {"Alt+Backspace", 57643}, {"Shift+Del", 57635}, {"Ctrl+Ins", 57634},
        {"Shift+Ins", 57637},     {"F6", 57680},        {"Shift+F6", 57681},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_FALSE(Frame().QueryCommand(c.id).enabled);
        bool modal = false;
        // Should a dialog appear, the callback notes it and closes it at once, because a modal
        // dialog can hold up the code that opened it until it is closed. The 350 ms wait below is
        // longer than the 300 given here, so the check comes after that period.
        auto seen = apptest::WhenModalShown([&](QWidget* w) { modal = true; w->close(); }, 300);
        QTest::keySequence(&Frame(), QKeySequence(QString::fromLatin1(c.keys)));
        QTest::qWait(350);
        EXPECT_FALSE(modal);
        EXPECT_EQ(NativeTitle(), QStringLiteral("Zarvex - Untitled"));
    }
    EXPECT_TRUE(messages.Messages().empty());

    // The keys do arrive: Ctrl+S, the one with a handler, brings up the Save As dialog.
    QString title;
    // Title and class name are taken inside the callback, while the dialog still exists; by the
    // time the key press returns it may be gone. Joined by a space they give "Save As
    // QFileDialog", which proves both the wording and the kind of dialog.
    auto seen = apptest::WhenModalShown([&](QWidget* w) {
        title = w->windowTitle() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className());
        w->close();
    });
    QTest::keySequence(&Frame(), QKeySequence(QStringLiteral("Ctrl+S")));
    const bool shown = QTest::qWaitFor([&] { return **seen; }, 3000);
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, QStringLiteral("Save As QFileDialog"));
}

TEST_F(Program, ExitAndClosingAskNothingAndLeaveSettingsWithNoRecentFileList)
{
    for (bool viaMenu : {true, false}) {
        SCOPED_TRACE(viaMenu ? "File > Exit" : "closing the window");
        // Settings left by an earlier pass or test would satisfy the file check at the end, so
        // each way of leaving starts with none.
        apptest::RemoveSettings();
        {
            // Each pass has an application of its own, shut down and destroyed at the end of this
            // block. The settings are read only after that, when whatever it writes on its way out
            // has been written.
            CZarvexApp local;
            apptest::MessageRecorder recorder;
            ASSERT_TRUE(local.Startup({u"zarvex"}));
            shell::FrameWnd* frame = local.GetMainWnd();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
            bool modal = false;
            auto seen = apptest::WhenModalShown([&](QWidget* w) { modal = true; w->close(); }, 500);
            if (viaMenu) {
                QMenu* file = frame->menuBar()->actions().at(0)->menu();
                // Triggering an action directly skips the opening of its menu, so the signal that
                // normally comes first is sent by hand.
                emit file->aboutToShow();
                file->actions().at(0)->trigger();
            } else {
                frame->close();
            }
            QTest::qWait(550);
            EXPECT_FALSE(modal);
            EXPECT_FALSE(frame->isVisible());
            EXPECT_TRUE(recorder.Messages().empty());
            local.Shutdown();
        }
        // The file has to exist before the missing group means anything: an absent file would also
        // have no "Recent File List".
        EXPECT_TRUE(QFileInfo(apptest::SettingsFile()).isFile());
        QSettings stored(apptest::SettingsFile(), QSettings::IniFormat);
        EXPECT_FALSE(stored.childGroups().contains(QStringLiteral("Recent File List")));
    }
}

TEST_F(Program, StartedWithAReadableFileShowsItsNameAndTheSameSwarm)
{
    QTemporaryDir dir;
    // In Qt window titles "[*]" is the placeholder for the modified mark and is normally replaced
    // or dropped. A file name containing it shows whether the caption keeps those characters
    // literally.
    const QString path = dir.filePath(QStringLiteral("my [*] swarm.zvx"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("whatever is in it is never read");
    }
    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(NativeTitle(), QStringLiteral("Zarvex - my [*] swarm.zvx"));
    ASSERT_NE(SwarmView(), nullptr);
    EXPECT_EQ(SwarmView()->Swarm().m_iteration, 0);
    EXPECT_EQ(SwarmView()->Swarm().m_particles.size(), 200u);
    // The caption shows the bare file name, while the recent list has to hold the whole path.
    EXPECT_EQ(app.GetRecentFileList()->Entries(), shell::TextList{shell::FromQt(path)});
    EXPECT_TRUE(messages.Messages().empty());
}

// A name with letters outside ASCII reaches the caption, the recent files and the settings
// store as it was given.
TEST_F(Program, AFileNameOutsideAsciiIsShownAndKeptAsGiven)
{
    QTemporaryDir dir;
    // The name is spelled as UTF-8 bytes so that it doesn't depend on the encoding of the source
    // file. When changing it, note that a hex escape takes in every hex digit after it; here each
    // one is followed by another escape or by "s", "-" or ".", which end it.
    const QString path = dir.filePath(QString::fromUtf8("r\xC3\xA9sum\xC3\xA9-\xD0\x96.zvx"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(NativeTitle(), QString::fromUtf8("Zarvex - r\xC3\xA9sum\xC3\xA9-\xD0\x96.zvx"));
    EXPECT_EQ(app.GetRecentFileList()->Entries(), shell::TextList{shell::FromQt(path)});
    // Saved explicitly, so that the stored value can be read while the application is still
    // running. A separate settings object then reads the file, and so the text has made the full
    // trip through writing and parsing.
    app.SaveStdProfileSettings();
    QSettings stored(apptest::SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Recent File List/File1")).toString(), path);
}

TEST_F(Program, StartedWithAMissingFileReportsItAndEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("not-there.zvx"));
    EXPECT_FALSE(Start({path}));
    // Exactly one message is required before the next line takes the first. Of its text only the
    // path is checked, not the wording around it.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].find(path.toStdString()), std::string::npos);
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    // Qt's list covers every top-level widget in the process, hidden ones too, so this finds any
    // window left on screen by the failed start and not just the main one.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    EXPECT_TRUE(app.GetRecentFileList()->Entries().empty());
}

// Releases a reader stuck in opening a named pipe, should the program ever open one and
// wait: the test then fails instead of hanging.
class PipeWatchdog {
public:
    // The thread starts in the initialiser list and takes its own copy of the path, so the
    // caller's string needn't outlive the constructor. From that moment it waits for the
    // destructor or for five seconds to pass, whichever comes first.
    explicit PipeWatchdog(std::string path)
        : m_thread([this, path = std::move(path)] {
              std::unique_lock lock(m_mutex);
              // The predicate makes this right even if the destructor ran before the wait began,
              // and ignores spurious wake-ups. True means finished in time; false means the five
              // seconds ran out.
              if (m_done.wait_for(lock, std::chrono::seconds(5), [this] { return m_finished; }))
                  return;
              // Set before the pipe is opened, since the opening is what lets the stuck reader go
              // on. Set afterwards, the flag could still be false when the released test reads it.
              m_fired = true;
              // Opening the write end completes a reader's blocked open. With O_NONBLOCK the call
              // fails at once when there is no reader, so the watchdog can't get stuck itself;
              // closing straight away leaves the reader with end of file.
              const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    ~PipeWatchdog()
    {
        {
            // Changing the flag under the mutex keeps the change from falling between the waiting
            // thread's test of it and its going to sleep, where the notification would be lost.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        // The thread uses the other members, so it must have ended before they are destroyed;
        // destroying a std::thread that hasn't been joined would also terminate the program.
        m_thread.join();
    }
    bool Fired() const { return m_fired; }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Atomic because the test reads it through Fired() without taking the mutex, while the thread
    // may still be running.
    std::atomic<bool> m_fired = false;
    // Must stay the last member. Members are built in order of declaration, and the thread uses
    // the mutex, the condition and both flags as soon as it starts.
    std::thread m_thread;
};

TEST_F(Program, StartedWithSomethingThatIsNotARegularFileReportsItAndEnds)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = dir.filePath(QStringLiteral("socket"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    // Strictly less, so that at least one byte of the zeroed address remains after the name to end
    // it.
    ASSERT_LT(static_cast<std::size_t>(socketName.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketName.constData(), socketName.size());
    // Binding is what creates the socket's entry in the file system; nothing needs to listen on it
    // for the path to be a socket.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {fifo, "File to open is a named pipe."},
        {socketPath, "File to open is a socket."},
        {QStringLiteral("/dev/null"), "File to open is a device."},
        {dir.path(), "File to open is a directory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CZarvexApp local;
        apptest::MessageRecorder recorder;
        bool started = false;
        {
            // It watches the pipe in every case, though only the first gives the pipe to the
            // program. The inner block ends it straight after start-up, so its five seconds cover
            // that call alone.
            PipeWatchdog watchdog(fifo.toStdString());
            started = local.Startup({u"zarvex", shell::FromQt(c.path)});
            EXPECT_FALSE(watchdog.Fired()) << "start-up waited in opening the pipe";
        }
        EXPECT_FALSE(started);
        // The whole text is compared, path and reason on separate lines: "Cannot open /dev/null."
        // and then "File to open is a device." Being a list of one, it also rules out a second
        // message.
        EXPECT_EQ(recorder.Messages(),
                  std::vector<std::string>{"Cannot open " + c.path.toStdString() + ".\n" + c.reason});
        EXPECT_EQ(local.GetMainWnd(), nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
        EXPECT_TRUE(local.GetRecentFileList()->Entries().empty());
        local.Shutdown();
    }
    ::close(sock);
}

TEST_F(Program, ABarThatCannotBeMadeEndsStartUpWithTheFrameworksMessage)
{
    // Each row spoils one resource and leaves the rest intact, so a failed start can be put down
    // to that resource. All rows expect the same message, which doesn't say what was wrong; the
    // trace text is what tells them apart.
    const struct {
        const char* what;
        std::function<void(apptest::ResourceCopy&)> spoil;
    } cases[] = {
        {"no toolbar record", [](auto& r) { r.Remove("toolbar128.bin"); }},
        {"no toolbar bitmap", [](auto& r) { r.Remove("bitmap128.bmp"); }},
        {"a bitmap too small", [](auto& r) { r.Write("bitmap128.bmp", QByteArray("BM")); }},
        {"no CAP text", [](auto& r) { r.RemoveString(59137); }},
        {"no NUM text", [](auto& r) { r.RemoveString(59138); }},
        {"no SCRL text", [](auto& r) { r.RemoveString(59139); }},
        {"no menu", [](auto& r) { r.Remove("menu128.json"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps the damage from adding up. Declared before the
        // application, it is also destroyed after it, so the files outlast their user.
        apptest::ResourceCopy resources;
        c.spoil(resources);
        CZarvexApp local;
        // The root must be changed before Startup, which is where the spoiled resources are
        // expected to be met.
        local.SetResourceRoot(resources.Root());
        apptest::MessageRecorder recorder;
        EXPECT_FALSE(local.Startup({u"zarvex"}));
        EXPECT_EQ(recorder.Messages(), std::vector<std::string>{"Failed to create empty document."});
        EXPECT_EQ(local.GetMainWnd(), nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
        local.Shutdown();
    }
}

// A frame is the application's main window while it is being made, for what its view asks
// as it is made, and stops being it when anything fails, though the frame object lives on.
TEST(MainWindow, AFrameThatCannotBeMadeIsNotLeftAsTheMainWindow)
{
    apptest::ResourceCopy noMenu;
    noMenu.Remove("menu128.json");
    // A view class that returns null is a failure, unlike the empty one in the table, which asks
    // for no view and still lets the frame be made.
    const shell::ViewClass refusingView = [](shell::NativeWindow) { return std::unique_ptr<shell::HostedView>(); };
    const struct {
        const char* what;
        QString root;
        shell::ViewClass viewClass;
        bool made;
    } cases[] = {
        {"made, without a view", QString::fromLatin1(kResourceRoot), {}, true},
        {"the view refuses", QString::fromLatin1(kResourceRoot), refusingView, false},
        {"no menu", noMenu.Root(), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell::Application app(c.root);
        ASSERT_TRUE(app.Startup({u"zarvex"}));
        // Declared after the application, so it is destroyed first. It is still alive when the
        // main window is checked, which means a null there comes from the failed load and not from
        // the frame's destruction.
        shell::FrameWnd frame;
        EXPECT_EQ(frame.LoadFrame(IDR_MAINFRAME, &app, {c.viewClass, nullptr}), c.made);
        EXPECT_EQ(app.GetMainWnd(), c.made ? &frame : nullptr);
        app.Shutdown();
    }
}

TEST_F(Program, IndicatorsFollowTheLockKeysAsTheyArePressed)
{
    ASSERT_TRUE(Start());
    // Pressed on the display's keyboard, as a user presses them. On the virtual display's
    // keymap the Scroll Lock key leaves its light alone, so SCRL must follow the key itself.
    const struct {
        const char* key;
        int pane;
        const char* text;
    } cases[] = {{"Caps_Lock", 1, "CAP"}, {"Num_Lock", 2, "NUM"}, {"Scroll_Lock", 3, "SCRL"}};
    shell::StatusBar& status = Frame().GetStatusBar();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(apptest::PressKey(c.key));
        EXPECT_TRUE(QTest::qWaitFor([&] { return status.PaneText(c.pane) == QLatin1String(c.text); }, 5000));
        // The other two panes must be empty while this one is lit, which holds only if all three
        // locks were off at the start and each earlier case has switched its own off again.
        for (int other = 1; other < 4; ++other) {
            if (other != c.pane) {
                EXPECT_EQ(status.PaneText(other), QString()) << other;
            }
        }
        // The second press turns the lock off, which tests the way back and leaves the display's
        // keyboard as the next case needs it.
        ASSERT_TRUE(apptest::PressKey(c.key));
        EXPECT_TRUE(QTest::qWaitFor([&] { return status.PaneText(c.pane).isEmpty(); }, 5000));
    }
}

using FakeProgram = apptest::ProgramTest<apptest::FakeViewApp>;

TEST_F(FakeProgram, ButtonsOfCommandsNoOneHandlesAreDisabled)
{
    app.Handle({ID_PLAY, ID_STOP});
    ASSERT_TRUE(Start());
    Frame().UpdateCmdUI();
    QStringList enabled;
    for (QAction* a : Frame().GetToolBar().Buttons())
        enabled << QString::number(a->data().toUInt()) + (a->isEnabled() ? "+" : "-");
    // A "+" marks an enabled button. Play and Stop are on because the view was told to handle
    // them, and 57664 is on without that, as the application has an About command of its own.
    EXPECT_EQ(enabled, (QStringList{"32771+", "32772-", "32774+", "32775-", "32776-", "57664+"}));
    EXPECT_FALSE(Frame().ExecuteCommand(ID_PAUSE));
    EXPECT_TRUE(Frame().ExecuteCommand(ID_PLAY));
    // One entry after two attempts: Play arrived, the refused Pause did not, and the earlier
    // update pass only asked about commands without running them.
    EXPECT_EQ(app.View()->commands.size(), 1u);
}

TEST_F(FakeProgram, TheViewIsOfferedACommandBeforeDocumentFrameAndApplication)
{
    // Each of these also has a handler further along, in the document, the frame and the
    // application in turn. The view claims all three, so any of the later handlers running would
    // show that the order is wrong.
    app.Handle({shell::ID_FILE_SAVE, shell::ID_VIEW_TOOLBAR, shell::ID_APP_ABOUT});
    int prompts = 0;
    // Stands in for the question about a file name and counts how often it is asked. Returning no
    // name gives up the save, so even a wrongly routed command would write nothing.
    app.SetFileNamePrompt([&](const QString&) { ++prompts; return std::nullopt; });
    ASSERT_TRUE(Start());
    bool modal = false;
    auto seen = apptest::WhenModalShown([&](QWidget* w) { modal = true; w->close(); }, 300);
    for (unsigned id : {shell::ID_FILE_SAVE, shell::ID_VIEW_TOOLBAR, shell::ID_APP_ABOUT})
        EXPECT_TRUE(Frame().ExecuteCommand(id));
    QTest::qWait(350);
    std::vector<unsigned> ran;
    for (const auto& c : app.View()->commands)
        ran.push_back(c.id);
    EXPECT_EQ(ran, (std::vector<unsigned>{shell::ID_FILE_SAVE, shell::ID_VIEW_TOOLBAR, shell::ID_APP_ABOUT}));
    EXPECT_EQ(prompts, 0) << "the document's save did not run";
    // The toolbar is showing after the start, so one run of the frame's toggle would have hidden
    // it.
    EXPECT_TRUE(Frame().GetToolBar().isVisible()) << "the frame's toggle did not run";
    EXPECT_FALSE(modal) << "the application's About did not run";
}

}  // namespace
