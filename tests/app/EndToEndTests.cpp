// The real program, started as a user starts it and driven from outside through the display:
// pointer and keys from xdotool, pictures from the screen, the settings file afterwards.
#include <sys/stat.h>

#include <optional>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "AppTestSupport.h"

namespace {

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString XDo(const QStringList& args)
{
    return RunTool(QStringLiteral("xdotool"), args);
}

// The first window on screen whose whole name is `name`; empty when none shows within the
// time. Only windows on screen count: the program keeps hidden windows of its own name.
QString WaitForWindow(const QString& name, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QString found = XDo({"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(name) + "$"});
        if (!found.isEmpty())
            return found.split(QLatin1Char('\n')).first();
        QThread::msleep(100);
    }
    return {};
}

bool WaitForNoWindow(const QString& name, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (XDo({"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(name) + "$"}).isEmpty())
            return true;
        QThread::msleep(100);
    }
    return false;
}

QImage Screen()
{
    QProcess p;
    p.start(QStringLiteral("import"), {"-window", "root", "png:-"});
    p.waitForFinished(10000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

// The middle of the pixels of exactly this colour within the area.
std::optional<QPoint> Find(const QImage& image, const QRect& area, QRgb colour)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    if (box.isEmpty())
        return std::nullopt;
    return box.center();
}

void Click(QPoint at)
{
    XDo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

void Keys(const QString& window, const QStringList& keys)
{
    XDo({"windowfocus", "--sync", window});
    QThread::msleep(200);
    XDo(QStringList{"key", "--delay", "100"} + keys);
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs a display";
        if (RunTool(QStringLiteral("xdotool"), {"version"}).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        apptest::RemoveSettings();
        // Away from where the program's window opens (see apptest::ParkPointer).
        const QStringList size = XDo({"getdisplaygeometry"}).split(QLatin1Char(' '));
        if (size.size() == 2)
            XDo({"mousemove", QString::number(size[0].toInt() - 1), QString::number(size[1].toInt() - 1)});
        program.setWorkingDirectory(dir.path());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        apptest::RemoveSettings();
    }

    void Start(const QStringList& args = {})
    {
        program.start(QStringLiteral(ZARVEX_BINARY), args);
        ASSERT_TRUE(program.waitForStarted(5000));
    }

    // Exit through the menu, by keys; returns the exit status, or -1 when it did not end.
    int ExitByMenu(const QString& window)
    {
        Keys(window, {"alt+f"});
        XDo({"key", "x"});
        if (!program.waitForFinished(10000))
            return -1;
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    // Null when the screen could not be photographed.
    QImage ViewArea(const QRect& frame)
    {
        // Below the toolbar, above the status bar, left of where the About box sits.
        return Screen().copy(frame.left(), frame.top() + 80, frame.width() / 4, frame.height() - 120);
    }

    // Whether the view's picture changes within the time.
    bool ViewChanges(const QRect& frame, int timeoutMs = 10000)
    {
        QImage first;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const QImage now = ViewArea(frame);
            if (first.isNull())
                first = now;
            else if (!now.isNull() && now != first)
                return true;
        }
        return false;
    }

    // Whether the view's picture comes to rest within the time and then stays as it is for
    // `stillMs`: the frames drawn before a pause may reach the screen a little after it.
    bool ViewComesToRest(const QRect& frame, int stillMs = 1000, int timeoutMs = 10000)
    {
        QImage last;
        QElapsedTimer clock, still;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const QImage now = ViewArea(frame);
            if (now.isNull())
                continue;
            if (last.isNull() || now != last) {
                last = now;
                still.start();
            } else if (still.elapsed() >= stillMs) {
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }

    QTemporaryDir dir;
    QProcess program;
};

QRect Geometry(const QString& window)
{
    QRect r;
    for (const QString& line : XDo({"getwindowgeometry", "--shell", window}).split(QLatin1Char('\n'))) {
        const QStringList kv = line.split(QLatin1Char('='));
        if (kv.size() != 2)
            continue;
        const int v = kv[1].toInt();
        if (kv[0] == "X") r.moveLeft(v);
        if (kv[0] == "Y") r.moveTop(v);
        if (kv[0] == "WIDTH") r.setWidth(v);
        if (kv[0] == "HEIGHT") r.setHeight(v);
    }
    return r;
}

TEST_F(EndToEnd, CaptionToolbarAboutSaveExitAndSettings)
{
    Start();
    const QString main = WaitForWindow(QStringLiteral("Zarvex - Untitled"));
    ASSERT_FALSE(main.isEmpty()) << "the caption";

    // The window is laid out and drawn once the toolbar's images are on screen.
    QRect frame;
    std::optional<QPoint> rotate, about;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        frame = Geometry(main);
        const QRect toolbarStrip(frame.left(), frame.top(), 250, 60);
        const QImage shot = Screen();
        rotate = Find(shot, toolbarStrip, qRgb(0xFF, 0, 0));
        about = Find(shot, toolbarStrip, qRgb(0xFF, 0xFF, 0));
        if ((rotate && about) || clock.elapsed() > 20000)
            break;
        QThread::msleep(100);
    }
    ASSERT_TRUE(rotate && about) << "the toolbar's images are on screen";

    // The rotate button (the red orbit) sets the scene turning: the picture changes.
    Click(*rotate);
    EXPECT_TRUE(ViewChanges(frame)) << "the scene turns";

    // The About button: the box shows and the scene stands still until it is closed.
    Click(*about);
    const QString box = WaitForWindow(QStringLiteral("About Zarvex"), 5000);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(ViewComesToRest(frame)) << "the scene stands still while About is open";
    Keys(box, {"Return"});
    EXPECT_TRUE(WaitForNoWindow(QStringLiteral("About Zarvex")));
    EXPECT_TRUE(ViewChanges(frame)) << "and plays again after";

    // Ctrl+S, a name typed and confirmed: an empty file and its name in the caption.
    const QString path = dir.filePath(QStringLiteral("saved.zvx"));
    Keys(main, {"ctrl+s"});
    const QString saveAs = WaitForWindow(QStringLiteral("Save As"), 5000);
    ASSERT_FALSE(saveAs.isEmpty());
    // The dialog opens in the program's working folder, with "Untitled" selected.
    Keys(saveAs, {"ctrl+a"});
    XDo({"type", "--delay", "20", QStringLiteral("saved.zvx")});
    QThread::msleep(300);
    XDo({"key", "Return"});
    ASSERT_FALSE(WaitForWindow(QStringLiteral("Zarvex - saved.zvx"), 5000).isEmpty());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).size(), 0);

    EXPECT_EQ(ExitByMenu(main), 0);
    QSettings stored(apptest::SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Recent File List/File1")).toString(), path);
}

TEST_F(EndToEnd, ARunThatSavesNothingLeavesSettingsWithNoRecentFileList)
{
    Start();
    const QString main = WaitForWindow(QStringLiteral("Zarvex - Untitled"));
    ASSERT_FALSE(main.isEmpty());
    QThread::msleep(500);
    EXPECT_EQ(ExitByMenu(main), 0);
    EXPECT_TRUE(QFileInfo(apptest::SettingsFile()).isFile());
    QSettings stored(apptest::SettingsFile(), QSettings::IniFormat);
    EXPECT_FALSE(stored.childGroups().contains(QStringLiteral("Recent File List")));
}

TEST_F(EndToEnd, CtrlSAsksBeforeItEmptiesAFileItNeverWrote)
{
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile notes(path);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("my notes");
    }
    Start({path});
    const QString main = WaitForWindow(QStringLiteral("Zarvex - notes.txt"));
    ASSERT_FALSE(main.isEmpty());
    QThread::msleep(500);

    // No, by its key: the file and the caption stay as they are.
    Keys(main, {"ctrl+s"});
    QString question = WaitForWindow(QStringLiteral("Zarvex"), 5000);
    ASSERT_FALSE(question.isEmpty()) << "the question";
    Keys(question, {"n"});
    ASSERT_TRUE(WaitForNoWindow(QStringLiteral("Zarvex")));
    // Time enough for a save, had the program gone on with one.
    QThread::msleep(500);
    QFile notes(path);
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), QByteArray("my notes"));
    notes.close();
    EXPECT_FALSE(WaitForWindow(QStringLiteral("Zarvex - notes.txt"), 1000).isEmpty());

    // Yes: the file is replaced by the empty document.
    Keys(main, {"ctrl+s"});
    question = WaitForWindow(QStringLiteral("Zarvex"), 5000);
    ASSERT_FALSE(question.isEmpty()) << "the question again";
    Keys(question, {"y"});
    ASSERT_TRUE(WaitForNoWindow(QStringLiteral("Zarvex")));
    // The save follows the box's closing.
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo(path).size() != 0 && clock.elapsed() < 5000)
        QThread::msleep(50);
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(ExitByMenu(main), 0);
}

TEST_F(EndToEnd, ANameThatCannotBeOpenedIsReportedAndTheProgramFails)
{
    // A named pipe with no writer: opening it to read would wait for ever.
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& name : {dir.filePath(QStringLiteral("missing.zvx")), fifo}) {
        SCOPED_TRACE(name.toStdString());
        Start({name});
        const QString message = WaitForWindow(QStringLiteral("Zarvex"));
        ASSERT_FALSE(message.isEmpty()) << "the message box";
        EXPECT_TRUE(XDo({"search", "--name", "^Zarvex - "}).isEmpty()) << "no main window";
        Keys(message, {"Return"});
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(program.exitCode(), 0);
    }
}

}  // namespace
