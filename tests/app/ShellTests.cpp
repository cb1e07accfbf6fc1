// The framework pieces that need no window: command routing, the recent-file list, the
// command line, the settings kept between runs and the toolbar's icons.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSettings>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/ResourceIds.h"
#include "app/shell/CommandLineInfo.h"
#include "app/shell/CommandRoute.h"
#include "app/shell/qt/PixelIcon.h"
#include "app/shell/qt/Profile.h"
#include "app/shell/RecentFileList.h"

namespace {

// A target that handles some commands, optionally with an update handler, and says which of
// its handlers ran.
struct Target : platform::CommandTarget {
    // The log is shared by pointer, so several targets write to one list and their order shows.
    // Without an enable value, a query leaves the state as the route set it up.
    Target(const char* name, std::vector<unsigned> handled, std::vector<std::string>* log,
           std::optional<bool> enable = std::nullopt)
        : name(name), handled(std::move(handled)), log(log), enable(enable)
    {
    }
    // A state pointer makes the call a query, a null pointer makes it an execution. Returning
    // false passes the command on to the next target. An execution does not look at enable, so it
    // is up to the route to ask before it runs a disabled command.
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override
    {
        if (std::find(handled.begin(), handled.end(), id) == handled.end())
            return false;
        if (state) {
            if (enable)
                state->enabled = *enable;
        } else {
            log->push_back(name + std::string(":") + std::to_string(id));
        }
        return true;
    }
    std::string name;
    std::vector<unsigned> handled;
    std::vector<std::string>* log;
    std::optional<bool> enable;
};

TEST(CommandRoute, FirstTargetThatHandlesACommandTakesIt)
{
    std::vector<std::string> log;
    Target view("view", {1, 2}, &log), doc("doc", {2, 3}, &log), frame("frame", {3, 4}, &log),
        app("app", {4, 5}, &log);
    // Ids 2, 3 and 4 are each claimed by two neighbours in the route, and the earlier one has to
    // win: 2 goes to view although doc handles it too.
    const shell::CommandRoute route{&view, &doc, &frame, &app};
    for (unsigned id : {1u, 2u, 3u, 4u, 5u})
        EXPECT_TRUE(route.Execute(id));
    EXPECT_EQ(log, (std::vector<std::string>{"view:1", "view:2", "doc:3", "frame:4", "app:5"}));
}

TEST(CommandRoute, UnhandledCommandIsDisabledAndDoesNothing)
{
    std::vector<std::string> log;
    Target view("view", {1}, &log);
    // A route may contain a null entry, which is passed over.
    const shell::CommandRoute route{&view, nullptr};
    EXPECT_FALSE(route.Query(9).enabled);
    EXPECT_FALSE(route.Execute(9));
    // Handling a command without an update handler is enough for it to count as enabled.
    EXPECT_TRUE(route.Query(1).enabled);
    // Queries must not run a handler, so after one failed execution and two queries the log is
    // still empty.
    EXPECT_TRUE(log.empty());
}

TEST(CommandRoute, UpdateHandlerThatDisablesKeepsTheCommandFromRunning)
{
    std::vector<std::string> log;
    // The second target would run command 6 if the route went on past the one that disables it.
    Target disabling("view", {6}, &log, false), later("app", {6}, &log);
    const shell::CommandRoute route{&disabling, &later};
    EXPECT_FALSE(route.Query(6).enabled);
    EXPECT_FALSE(route.Execute(6));
    EXPECT_TRUE(log.empty()) << "neither the disabling target nor one behind it runs";
}

TEST(RecentFileList, NewestFirstNoDuplicatesAtMostMax)
{
    shell::RecentFileList list(u"Recent File List", u"File", 4);
    // Five names go into a list of four, so "/a", the oldest, drops out.
    for (const char* name : {"/a", "/b", "/c", "/d", "/e"})
        list.Add(shell::TextFromUtf8(name));
    EXPECT_EQ(list.Entries(), (shell::TextList{u"/e", u"/d", u"/c", u"/b"}));
    // A name already in the list moves to the front; the others keep their order and nothing is
    // dropped.
    list.Add(u"/c");
    EXPECT_EQ(list.Entries(), (shell::TextList{u"/c", u"/e", u"/d", u"/b"}));
    list.Add(u"/x/../e");
    EXPECT_EQ(list.Entries(), (shell::TextList{u"/e", u"/c", u"/d", u"/b"})) << "paths are compared cleaned";
    // An empty name is ignored and does not push out an entry.
    list.Add(shell::Text());
    EXPECT_EQ(list.Entries().size(), 4);
}

TEST(RecentFileList, RelativeNamesAreKeptAbsolute)
{
    shell::RecentFileList list(u"S", u"File", 4);
    list.Add(u"name.zvx");
    // The name is resolved against the current folder, so the entry still points at the same file
    // if that folder changes later.
    EXPECT_EQ(list.Entries(), shell::TextList{shell::FromQt(QDir::current().absoluteFilePath(QStringLiteral("name.zvx")))});
}

TEST(RecentFileList, ReadSkipsWhatIsNotAFileNameWriteReplacesTheSection)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // Of these six keys only File1 survives the reading: File2 is empty, File3 is a list instead
    // of a text, File4 repeats File1, File5 lies beyond the four entries, and Other is not a File
    // key.
    settings.setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("/one"));
    settings.setValue(QStringLiteral("Recent File List/File2"), QString());
    settings.setValue(QStringLiteral("Recent File List/File3"), QStringList{"/a", "/b"});
    settings.setValue(QStringLiteral("Recent File List/File4"), QStringLiteral("/one"));
    settings.setValue(QStringLiteral("Recent File List/File5"), QStringLiteral("/five"));
    settings.setValue(QStringLiteral("Recent File List/Other"), QStringLiteral("/other"));

    shell::SettingsProfile profile(settings);
    shell::RecentFileList list(u"Recent File List", u"File", 4);
    list.ReadList(profile);
    EXPECT_EQ(list.Entries(), shell::TextList{u"/one"});

    list.Add(u"/two");
    list.WriteList(profile);
    settings.beginGroup(QStringLiteral("Recent File List"));
    // Writing clears the section first; otherwise File3 to File5 and Other would still be there
    // beside the two new entries.
    EXPECT_EQ(settings.childKeys(), (QStringList{"File1", "File2"}));
    EXPECT_EQ(settings.value(QStringLiteral("File1")).toString(), QStringLiteral("/two"));
    EXPECT_EQ(settings.value(QStringLiteral("File2")).toString(), QStringLiteral("/one"));
    // childGroups below answers relative to the open group, so the group has to be closed before
    // it is asked.
    settings.endGroup();

    shell::RecentFileList empty(u"Recent File List", u"File", 4);
    // An empty list removes the section altogether instead of leaving it without keys.
    empty.WriteList(profile);
    EXPECT_FALSE(settings.childGroups().contains(QStringLiteral("Recent File List")));
}

// A write that falls short fails the archive for good: nothing after it reaches the file, so
// a save never commits a file with a hole in it.
TEST(Archive, AShortWriteFailsItForGoodAndNothingMoreIsWritten)
{
    struct ShortAfterFirst : shell::Archive {
        ShortAfterFirst() : Archive(true) {}
        bool WriteAll(std::string_view bytes) override
        {
            // Recorded before the result is decided, so the list shows every attempt that got this
            // far, the failing one included.
            written.push_back(std::string(bytes));
            // Only the second call reports a shortfall. A third would succeed again, so "three"
            // missing from the list shows that the archive itself stopped it.
            return written.size() != 2;
        }
        std::vector<std::string> written;
    } archive;
    EXPECT_TRUE(archive.Write("one"));
    EXPECT_FALSE(archive.Failed());
    EXPECT_FALSE(archive.Write("two"));
    EXPECT_FALSE(archive.Write("three"));
    EXPECT_TRUE(archive.Failed());
    EXPECT_EQ(archive.written, (std::vector<std::string>{"one", "two"}));
}

TEST(CommandLineInfo, StandardArgumentsGiveTheirShellCommand)
{
    using Command = shell::CommandLineInfo::ShellCommand;
    // The first argument that is no switch is the file and later ones are left aside, such as
    // "second" or the printer names. An unknown switch is skipped, and a lone "-" is a file name.
    const struct {
        QStringList args;
        Command command;
        const char* file;
    } cases[] = {
        {{}, Command::FileNew, ""},
        {{"doc.zvx"}, Command::FileOpen, "doc.zvx"},
        {{"/abs/doc.zvx", "second"}, Command::FileOpen, "/abs/doc.zvx"},
        {{"-p", "doc.zvx"}, Command::FilePrint, "doc.zvx"},
        {{"-pt", "doc.zvx", "printer", "driver", "port"}, Command::FilePrintTo, "doc.zvx"},
        {{"-Register"}, Command::AppRegister, ""},
        {{"-unregserver"}, Command::AppUnregister, ""},
        {{"-whatever", "doc.zvx"}, Command::FileOpen, "doc.zvx"},
        {{"-"}, Command::FileOpen, "-"},
    };
    const shell::Application app{QString()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        shell::CommandLineInfo info;
        // The rows hold for a system where only "-" starts a switch: "/abs/doc.zvx" is expected to
        // be a file.
        info.Parse(shell::FromQt(c.args), app.SwitchStarts());
        EXPECT_EQ(info.command, c.command);
        EXPECT_EQ(info.fileName, shell::TextFromUtf8(c.file));
    }
}

TEST(ShellArguments, SlashStartsASwitchOnlyWhereTheSystemSaysSo)
{
    using Command = shell::ShellCommand;
    const struct {
        std::vector<std::string> args;
        const char* switchStarts;
        Command command;
        // Index of the file in args, or -1 if none is named: {"/p", "doc.zvx"} gives 1.
        int fileArgument;
    } cases[] = {
        // Windows: "/" and "-" alike.
        {{"/dde"}, "-/", Command::FileNew, -1},
        {{"/Embedding", "doc.zvx"}, "-/", Command::FileOpen, 1},
        {{"/Automation"}, "-/", Command::FileNew, -1},
        {{"/Register"}, "-/", Command::AppRegister, -1},
        {{"/UNREGSERVER"}, "-/", Command::AppUnregister, -1},
        {{"/p", "doc.zvx"}, "-/", Command::FilePrint, 1},
        {{"-pt", "doc.zvx", "printer"}, "-/", Command::FilePrintTo, 1},
        {{"/"}, "-/", Command::FileOpen, 0},
        // Linux: "/" starts a path.
        {{"/dde"}, "-", Command::FileOpen, 0},
        {{"/Register"}, "-", Command::FileOpen, 0},
        {{"-Register"}, "-", Command::AppRegister, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " with " + c.switchStarts);
        // Each character of switchStarts can begin a switch, so "/dde" is skipped with "-/" but is
        // a file to open with "-". Switch names match in either case, as "/UNREGSERVER" shows.
        const shell::ParsedCommandLine parsed = shell::ParseShellArguments(c.args, c.switchStarts);
        EXPECT_EQ(parsed.command, c.command);
        EXPECT_EQ(parsed.fileArgument, c.fileArgument);
    }
}

// The settings as the program reads them at start and writes them at exit, without a
// window: a program whose template was never used.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        apptest::RemoveSettings();
        // Opening a file for writing does not create its folder, so the folder has to exist before
        // WriteFile runs.
        QDir().mkpath(QFileInfo(apptest::SettingsFile()).absolutePath());
    }
    void TearDown() override { apptest::RemoveSettings(); }

    static void WriteFile(const QByteArray& data)
    {
        QFile file(apptest::SettingsFile());
        // A failed ASSERT returns from this helper only; the calling test goes on and is marked as
        // failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // Starts as the program does: the settings are read from the store.
    static void Start(shell::Application& app)
    {
        app.Startup({u"zarvex"});
        // The key has to be set before the settings are loaded. The 4 is the number of recent
        // files kept.
        app.SetRegistryKey(kRegistryKey);
        app.LoadStdProfileSettings(4);
    }

    // Reads the settings as start-up does.
    static std::pair<QStringList, int> Load()
    {
        // The program is not shut down here, so this helper only reads; RunToExit is the one that
        // goes through the exit.
        shell::Application app(QString::fromLatin1(kResourceRoot));
        Start(app);
        return {shell::ToQt(app.GetRecentFileList()->Entries()), app.GetPreviewPages()};
    }

    // One run from start to a normal exit, saving `saved` if it is given.
    static void RunToExit(const QString& saved = {})
    {
        shell::Application app(QString::fromLatin1(kResourceRoot));
        Start(app);
        // Without a name the recent-file list is left as it was read from the store.
        if (!saved.isEmpty())
            app.AddToRecentFileList(shell::FromQt(saved));
        app.Shutdown();
    }
};

TEST_F(Settings, ListAndPreviewPagesComeBackFromTheStore)
{
    // %20 is how QSettings writes a space in a section name. File1 is the newest entry, so the
    // order of the keys is the order of the list.
    WriteFile("[Recent%20File%20List]\nFile1=/b\nFile2=/a\n[Settings]\nPreviewPages=3\n");
    EXPECT_EQ(Load(), std::make_pair(QStringList{"/b", "/a"}, 3));
}

TEST_F(Settings, UnreadableOrCorruptStoreGivesTheDefaults)
{
    // The garbage row passes its length explicitly because the data contains a zero byte, at which
    // a plain C string would end. In the last row the values have the wrong type: a point is no
    // text, and "many" is no number.
    const struct {
        const char* what;
        QByteArray data;
        bool asFolder;
    } cases[] = {
        {"garbage", QByteArray("[Recent File List\nFile1=\0\xff\xfe junk\n=\n[[[\n", 30), false},
        {"a folder where the file should be", QByteArray(), true},
        {"a point where text belongs", "[Recent%20File%20List]\nFile1=@Point(1 2)\n[Settings]\nPreviewPages=many\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once per test, not once per row, so what the previous row left, a file or a
        // folder, is removed here.
        apptest::RemoveSettings();
        if (c.asFolder)
            ASSERT_TRUE(QDir().mkpath(apptest::SettingsFile()));
        else
            WriteFile(c.data);
        EXPECT_EQ(Load(), std::make_pair(QStringList{}, 0));
    }
}

TEST_F(Settings, ExitWritesTheListAndPreviewPagesOnlyWhenNotZero)
{
    // File7 lies outside the four entries that are read, so it can only disappear if the exit
    // clears the whole section. "/old" is read, and "/new" is then put in front of it.
    WriteFile("[Recent%20File%20List]\nFile1=/old\nFile7=/stale\n");
    RunToExit(QStringLiteral("/new"));
    QSettings stored(apptest::SettingsFile(), QSettings::IniFormat);
    stored.beginGroup(QStringLiteral("Recent File List"));
    EXPECT_EQ(stored.childKeys(), (QStringList{"File1", "File2"}));
    EXPECT_EQ(stored.value(QStringLiteral("File1")).toString(), QStringLiteral("/new"));
    EXPECT_EQ(stored.value(QStringLiteral("File2")).toString(), QStringLiteral("/old"));
    stored.endGroup();
    // Zero is the default on reading, so leaving the key out loses nothing.
    EXPECT_FALSE(stored.contains(QStringLiteral("Settings/PreviewPages")));
}

TEST_F(Settings, ExitWithNothingToKeepStillLeavesTheStoreButNoListInIt)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"no store yet", [] {}},
        {"a store with a list that is emptied", [] { WriteFile("[Recent%20File%20List]\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        apptest::RemoveSettings();
        c.arrange();
        RunToExit();
        // The file must exist after the exit even though there is nothing in it to keep.
        EXPECT_TRUE(QFileInfo(apptest::SettingsFile()).isFile());
        QSettings stored(apptest::SettingsFile(), QSettings::IniFormat);
        // An unreadable file would also show no keys, so the status is checked before the empty
        // key list can mean anything.
        EXPECT_EQ(stored.status(), QSettings::NoError);
        EXPECT_EQ(stored.allKeys(), QStringList{});
    }
}

TEST_F(Settings, AStoreThatCannotBeWrittenIsLeftAsItIs)
{
    // A folder stands where the file should be: nothing is read, written, or put beside it.
    ASSERT_TRUE(QDir().mkpath(apptest::SettingsFile()));
    RunToExit(QStringLiteral("/saved"));
    EXPECT_TRUE(QFileInfo(apptest::SettingsFile()).isDir());
    // Shows that nothing was put inside the folder either.
    EXPECT_TRUE(QDir(apptest::SettingsFile()).isEmpty());
}

TEST_F(Settings, CorruptStoreIsWrittenAfreshAtExit)
{
    WriteFile(QByteArray("[Recent File List\nFile1=\0\xff junk\n[[[\n", 36));
    // The corrupt contents read as an empty list, so the saved name becomes the only entry.
    RunToExit(QStringLiteral("/saved"));
    QSettings stored(apptest::SettingsFile(), QSettings::IniFormat);
    // The damaged lines must be gone as well: QSettings now has to parse the file without an
    // error.
    EXPECT_EQ(stored.status(), QSettings::NoError);
    EXPECT_EQ(stored.value(QStringLiteral("Recent File List/File1")).toString(), QStringLiteral("/saved"));
}

// A toolbar image in which every pixel differs from its neighbours, so that a blend or a
// shift by one shows.
QImage DistinctImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // Red follows the column, green the row, and blue alternates like a chessboard: (1, 0) is (16,
    // 0, 255). Up to 16 columns and 16 rows the values fit into a byte, 15 * 16 = 240 and 15 * 17
    // = 255; beyond that they would wrap and repeat.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 16, y * 17, ((x + y) % 2) * 255));
    return image;
}

QImage Pixels(const QPixmap& pixmap)
{
    // Images in different formats do not compare equal, so both sides are brought to the format
    // that DistinctImage uses.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1.0);
    return image;
}

TEST(PixelIcon, IsTheImageAtRatioOneAndGrowsByWholeMultiplesWithoutBlur)
{
    const QImage image = DistinctImage(16, 15);
    const QSize logical = image.size();
    const QIcon icon = shell::PixelIcon(image);

    // At ratio 1, in every mode, what the plain icon of that image gave.
    const QIcon plain(QPixmap::fromImage(image));
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        EXPECT_EQ(Pixels(icon.pixmap(logical, 1.0, mode)), Pixels(plain.pixmap(logical, 1.0, mode)))
            << "mode " << mode;
    EXPECT_EQ(Pixels(icon.pixmap(logical, 1.0)), image);

    // Scaled: each pixel a k-by-k block, centred in the room, the rest clear, drawn at the
    // button's own size.
    struct Case {
        qreal ratio;
        int multiple;
    };
    // The multiple is the whole part of the ratio: 1.5 leaves the pixels at their size and 2.5
    // doubles them, with the remaining room spread around the image.
    for (const Case c : {Case{2.0, 2}, Case{3.0, 3}, Case{1.5, 1}, Case{2.5, 2}}) {
        SCOPED_TRACE("ratio " + std::to_string(c.ratio));
        const QPixmap pixmap = icon.pixmap(logical, c.ratio);
        // Drawn one to one in device pixels, not stretched by the painter.
        EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
        // Half a unit of tolerance, because 15 rows at ratio 1.5 would be 22.5 device pixels and
        // have to be rounded.
        EXPECT_NEAR(pixmap.deviceIndependentSize().width(), logical.width(), 0.5);
        EXPECT_NEAR(pixmap.deviceIndependentSize().height(), logical.height(), 0.5);
        const QImage got = Pixels(pixmap);
        const int k = c.multiple;
        // At ratio 2.5 the 16 columns get 40 device pixels; doubled they fill 32, so the image
        // starts at (40 - 32) / 2 = 4.
        const int ox = (got.width() - image.width() * k) / 2;
        const int oy = (got.height() - image.height() * k) / 2;
        int wrong = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
                const int sx = (x - ox) / k, sy = (y - oy) / k;
                // Testing sx and sy alone is not enough on the left and top: integer division
                // rounds towards zero, so at k = 2 the column just before ox gives -1 / 2 = 0 and
                // would pass for column 0.
                const bool inside = x >= ox && y >= oy && sx < image.width() && sy < image.height();
                const QRgb want = inside ? image.pixel(sx, sy) : qRgba(0, 0, 0, 0);
                // Mismatches are summed up so that a bad image gives one failure and not hundreds.
                wrong += got.pixel(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
    }

    // Greyed when disabled, as the style greys any icon, from the doubled pixels.
    QStyleOption option(0);
    option.palette = QGuiApplication::palette();
    // FastTransformation copies the nearest pixel, so each one becomes an exact 2 x 2 block. The
    // style then greys this enlarged image, which fixes the order: scale first, grey afterwards.
    const QPixmap doubled =
        QPixmap::fromImage(image.scaled(logical * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    EXPECT_EQ(Pixels(icon.pixmap(logical, 2.0, QIcon::Disabled)),
              Pixels(QApplication::style()->generatedIconPixmap(QIcon::Disabled, doubled, &option)));
}

}  // namespace
