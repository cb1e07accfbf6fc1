// Ctrl+S: the Save As dialog, the empty file, the caption, the recent-file list, and what a
// failed or cancelled save leaves behind.
#include <csignal>
#include <sys/resource.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "ProgramFixture.h"
#include "app/shell/Document.h"
#include "app/shell/Ids.h"
#include "platform/qt/MessageBoxSink.h"

namespace {

// Runs the save command and checks what it may change: the file, the window title, the recorded
// messages and the stored recent-file list. The Save fixture answers the file-name prompt from a
// variable, so no dialog opens; SaveDialog tests drive the real dialogs through callbacks that
// must be registered before the blocking command; SaveFailure calls a document directly, without
// the program. WriteFile and Contents prepare and read back the files. StoredRecentFiles has to
// come last in a test, because it shuts the program down.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    // The marker keeps a missing or unreadable file apart from an empty one, which is what a
    // successful save leaves in these tests.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class Save : public apptest::ProgramTest<> {
protected:
    void SetUp() override
    {
        apptest::ProgramTest<>::SetUp();
        // The lambda reads answer when it is called, so a test can change the reply between two
        // saves. An empty optional stands for a cancelled dialog.
        app.SetFileNamePrompt([this](const QString& proposed) -> std::optional<QString> {
            proposals << proposed;
            return answer;
        });
    }

    // Runs the command directly; no key event is sent, so the accelerator itself is not exercised
    // here.
    void PressCtrlS() { Frame().ExecuteCommand(shell::ID_FILE_SAVE); }

    QStringList StoredRecentFiles()
    {
        // The list is written to the store on exit, so the program has to be shut down before the
        // file is read. The frame must not be used after this, and TearDown calls Shutdown once
        // more.
        app.Shutdown();
        QSettings stored(apptest::SettingsFile(), QSettings::IniFormat);
        QStringList files;
        for (int i = 1; i <= 4; ++i) {
            const QString f = stored.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
            if (!f.isEmpty())
                files << f;
        }
        return files;
    }

    QTemporaryDir dir;
    QStringList proposals;
    std::optional<QString> answer;
};

TEST_F(Save, ConfirmedNameGetsAnEmptyFileTheCaptionAndTheRecentFileList)
{
    ASSERT_TRUE(Start());
    const QString path = dir.filePath(QStringLiteral("swarm.zvx"));
    // The earlier contents make the later check meaningful: the save has to empty the file, not
    // merely find it there.
    ASSERT_TRUE(WriteFile(path, "an older file of that name"));
    answer = path;
    PressCtrlS();
    EXPECT_EQ(proposals, QStringList{"Untitled"});
    EXPECT_TRUE(QFileInfo::exists(path));
    // The program's document stores no data, so the file is truncated to nothing.
    EXPECT_EQ(Contents(path), QByteArray());
    EXPECT_EQ(NativeTitle(), QStringLiteral("Zarvex - swarm.zvx"));
    EXPECT_TRUE(messages.Messages().empty());

    // The same file again, without asking, while it is there to be written.
    PressCtrlS();
    // Still one proposal: the second save went straight to the known path.
    EXPECT_EQ(proposals.size(), 1);
    // Gone: the dialog comes back, proposing the file's own name.
    QFile::remove(path);
    answer = std::nullopt;
    PressCtrlS();
    EXPECT_EQ(proposals.size(), 2);
    // Once the document has a path, the prompt gets the full path rather than the title.
    EXPECT_EQ(proposals.last(), path);

    // Two saves of one path and a cancelled third leave a single entry.
    EXPECT_EQ(StoredRecentFiles(), QStringList{path});
}

TEST_F(Save, CancelledChangesNothing)
{
    ASSERT_TRUE(Start());
    answer = std::nullopt;
    PressCtrlS();
    EXPECT_EQ(proposals.size(), 1);
    EXPECT_EQ(NativeTitle(), QStringLiteral("Zarvex - Untitled"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(StoredRecentFiles(), QStringList{});
}

TEST_F(Save, AFolderThatCannotBeWrittenIsReportedAndLosesNothing)
{
    ASSERT_TRUE(Start());
    // Nothing can create files here, not even root.
    answer = QStringLiteral("/proc/zarvex-cannot-be-here.zvx");
    PressCtrlS();
    ASSERT_EQ(messages.Messages().size(), 1u);
    // Matches only the start of the message, as the reason that follows it is left open.
    EXPECT_NE(messages.Messages()[0].find("Cannot save /proc/zarvex-cannot-be-here.zvx."), std::string::npos)
        << messages.Messages()[0];
    EXPECT_EQ(NativeTitle(), QStringLiteral("Zarvex - Untitled"));
    EXPECT_EQ(StoredRecentFiles(), QStringList{});
}

// A file without write permission is the user's to keep, even where the system would let
// this user (root) replace it: refused with the system's words, kept as it was.
TEST_F(Save, AReadOnlyFileIsRefusedAndKeptAsItWas)
{
    ASSERT_TRUE(Start());
    const QString path = dir.filePath(QStringLiteral("kept.zvx"));
    ASSERT_TRUE(WriteFile(path, "kept"));
    // In Qt's bits this is 0x4044. The mask 0x7077 used further down keeps owner, group and others
    // and drops the 0x0700 bits.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, readOnly));
    answer = path;
    PressCtrlS();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0], "Cannot save " + path.toStdString() + ".\nPermission denied.");
    EXPECT_EQ(Contents(path), QByteArray("kept"));
    // Owner, group and others; Qt adds the bits of the user who asks.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7077, readOnly);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.zvx"}) << "no temporary left";
    EXPECT_EQ(NativeTitle(), QStringLiteral("Zarvex - Untitled"));
    EXPECT_EQ(StoredRecentFiles(), QStringList{});
}

// A document with something to write, to show what a write that fails halfway leaves.
class WritingDocument : public shell::Document {
public:
    void Serialize(shell::Archive& archive) override
    {
        // Writes only when storing: 65536 bytes in one call, far beyond the 1024 the test allows.
        if (archive.IsStoring())
            archive.Write(std::string(64 * 1024, 'x'));
    }
};

TEST(SaveFailure, AWriteThatFailsLeavesTheEarlierFileAsItWas)
{
    apptest::MessageRecorder messages;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("precious.zvx"));
    {
        // The inner scope closes the file, so its contents are on disk before the size limit is
        // set and the save begins.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("precious");
    }
    // Files may grow to 1 KiB only: the document's 64 KiB cannot be written.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead, and that is the case to be tested.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without privileges.
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    WritingDocument doc;
    doc.SetTitle(u"Untitled");
    // The result is kept and checked after the limit and the signal handler are restored, so that
    // nothing else this process writes is cut off.
    const bool saved_ok = doc.DoSave(shell::FromQt(path));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved_ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("precious"));
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(doc.GetTitle(), u"Untitled");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"precious.zvx"}) << "no temporary left";
}

// The real dialog, driven as a person would.
using SaveDialog = apptest::ProgramTest<>;

TEST_F(SaveDialog, IsTitledSaveAsProposesTheTitleAndOffersAllFiles)
{
    ASSERT_TRUE(Start());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.zvx"));
    QString title, proposed;
    QStringList filters;
    bool confirmsOverwrite = false, saveMode = false;
    // The command below blocks until the dialog closes, so the callback must be in place first. A
    // failed ASSERT inside it leaves only the lambda, not the test.
    auto seen = apptest::WhenModalShown([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        saveMode = dialog->acceptMode() == QFileDialog::AcceptSave;
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // This is the object name of the line edit in Qt's own file dialog; a native dialog would
        // have no such child, and the test would stop at the assertion.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        proposed = name->text();
        // Entered and confirmed with Enter.
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    Frame().ExecuteCommand(shell::ID_FILE_SAVE);
    // The first star goes through the pointer, the second reads whether the callback ran.
    EXPECT_TRUE(**seen);
    EXPECT_EQ(title, QStringLiteral("Save As"));
    EXPECT_EQ(filters, QStringList{"All Files (*)"});
    EXPECT_EQ(proposed, QStringLiteral("Untitled"));
    EXPECT_TRUE(saveMode);
    EXPECT_TRUE(confirmsOverwrite);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(NativeTitle(), QStringLiteral("Zarvex - chosen.zvx"));
}

TEST_F(SaveDialog, AFolderThatDoesNotExistIsRefusedAndTheDialogAsksAgain)
{
    ASSERT_TRUE(Start());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/chosen.zvx"));
    int shown = 0;
    // Held outside the first callback so that the second watch can outlast it.
    std::unique_ptr<apptest::ModalWatch> second;
    auto first = apptest::WhenModalShown([&](QWidget* w) {
        ++shown;
        // Registered before Enter is pressed, because that key press is what leads to the second
        // dialog. Closing that one cancels the save and lets the command return.
        second = apptest::WhenModalShown([&](QWidget* again) {
            ++shown;
            again->close();
        });
        auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    Frame().ExecuteCommand(shell::ID_FILE_SAVE);
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].find("does not exist"), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(NativeTitle(), QStringLiteral("Zarvex - Untitled"));
}

// A file named on the command line was never read: Ctrl+S asks before it replaces what is
// in it, on the program's real message box, and leaves an empty file as it is.
TEST_F(SaveDialog, CtrlSOnAFileWithSomethingInItAsksFirst)
{
    const struct {
        const char* what;
        QByteArray contents;
        std::optional<QMessageBox::StandardButton> answer;  // none: no question expected
        QByteArray left;
    } cases[] = {
        {"No keeps the file", "my notes", QMessageBox::No, "my notes"},
        {"Yes replaces it", "my notes", QMessageBox::Yes, ""},
        {"an empty file is written without asking", "", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes.txt"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        // Each case runs its own program. The fixture's app is never started here, so TearDown
        // does not shut it down, and local needs its own Shutdown at the end.
        CZarvexApp local;
        ASSERT_TRUE(local.Startup({u"zarvex", shell::FromQt(path)}));
        shell::FrameWnd* frame = local.GetMainWnd();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        // The keys go through the real shortcut handling, which needs an active window.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        const QDateTime before = QFileInfo(path).lastModified();

        // Takes the place of the recording sink until the end of this case, so that the question
        // appears as a real box that can be clicked.
        const platform::ScopedMessageBoxSink onScreen(platform::qt::ScreenMessageBoxSink());
        QString text, others;
        QMessageBox::StandardButtons offered;
        bool defaultIsNo = false;
        // Any box or dialog opens and closes within the key's handling.
        auto seen = apptest::WhenModalShown([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                others = w->metaObject()->className();
                w->close();
                return;
            }
            text = box->text();
            offered = box->standardButtons();
            defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
            // An unexpected question is answered with No, so the box still closes and the test
            // fails on a check instead of hanging.
            box->button(c.answer.value_or(QMessageBox::No))->click();
        });
        QTest::keySequence(frame, QKeySequence(QStringLiteral("Ctrl+S")));

        EXPECT_EQ(**seen, c.answer.has_value());
        EXPECT_EQ(others, QString()) << "no Save As dialog, no error";
        if (c.answer) {
            EXPECT_EQ(text, path + QStringLiteral(" already exists and is not empty.\nDo you want to replace it?"));
            EXPECT_EQ(offered, QMessageBox::Yes | QMessageBox::No);
            EXPECT_TRUE(defaultIsNo) << "a reflexive Enter keeps the file";
        }
        EXPECT_EQ(Contents(path), c.left);
        EXPECT_EQ(frame->windowHandle()->title(), QStringLiteral("Zarvex - notes.txt"));
        if (c.answer == QMessageBox::No) {
            // Equal contents could also come from rewriting the file; the unchanged time stamp
            // shows that it was left alone.
            EXPECT_EQ(QFileInfo(path).lastModified(), before) << "not touched at all";
        }
        local.Shutdown();
    }
}

}  // namespace
