// The Win32 shell's own rules, on the system's calls under Wine: the recent-file list in the
// registry, a save over a read-only file, a dialog that cannot be made, and the command
// line's switches.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/shell/CommandLineInfo.h"
#include "app/shell/Document.h"
#include "app/shell/RecentFileList.h"
#include "Application.h"
#include "Dialog.h"
#include "Profile.h"
#include "Win32Types.h"
#include "platform/headless/RecordingMessageBoxes.h"
#include "platform/win32/WinApi.h"

namespace {

const char16_t kOrganisation[] = u"Zarvex Shell Tests";
const char16_t kProgram[] = u"RecentFiles";
// Spelled out from kOrganisation, kProgram and the list's section name, so a change to one of
// those has to be made here too, and for the organisation in TearDown's key.
const wchar_t kSection[] = L"Software\\Zarvex Shell Tests\\RecentFiles\\Recent File List";

struct StoredValue {
    DWORD type = REG_NONE;
    std::wstring text;
};

// Gives nothing when the value is absent, or when its data does not fit the 512 characters. For a
// type that is not a string, only `type` is filled and `text` stays empty.
std::optional<StoredValue> Stored(const wchar_t* name)
{
    StoredValue value;
    wchar_t data[512] = {};
    DWORD size = sizeof(data);
    // RRF_NOEXPAND matters: without it %TEMP% would come back as a folder's path, and the test
    // could not tell whether the stored text was kept.
    if (RegGetValueW(HKEY_CURRENT_USER, kSection, name, RRF_RT_ANY | RRF_NOEXPAND, &value.type, data,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ)
        value.text = data;
    return value;
}

// Creates the key if it is not there yet. A failed ASSERT leaves only this helper; the calling
// test runs on, already marked as failed.
void Store(const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kSection, name, type, data, size), ERROR_SUCCESS);
}

void StoreText(const wchar_t* name, DWORD type, const std::wstring& text)
{
    // The registry wants the size in bytes with the terminating null: "C:\plain.zvx" has 12
    // characters, so 13 * 2 = 26 bytes.
    Store(name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

class RegistryRecentFiles : public ::testing::Test {
protected:
    // Clears first as well, because a run that was cut short never reached its TearDown.
    void SetUp() override { TearDown(); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zarvex Shell Tests"); }

    shell::RecentFileList list{u"Recent File List", u"File", 4};
};

// A value of the wrong type (a number where a name belongs) is no entry, and one the registry
// would expand stays unexpanded, as it was found.
TEST_F(RegistryRecentFiles, KeepsEachEntryAsFoundAndNeverTakesANumberForAName)
{
    const DWORD number = 7;
    StoreText(L"File1", REG_EXPAND_SZ, L"%TEMP%\\found.zvx");
    // The number sits between two names, so a reader that stopped at the first bad value would
    // lose File3.
    Store(L"File2", REG_DWORD, &number, sizeof(number));
    StoreText(L"File3", REG_SZ, L"C:\\plain.zvx");
    {
        const auto profile = shell::RegistryProfile::Open(kOrganisation, kProgram, shell::ProfileAccess::Read);
        ASSERT_TRUE(profile);
        list.ReadList(*profile);
    }
    EXPECT_EQ(list.Entries(), (shell::TextList{u"%TEMP%\\found.zvx", u"C:\\plain.zvx"}));

    // The new file goes to the front and the two read ones move down: File1 to File2, and File3
    // stays third because the number took no place.
    list.Add(u"C:\\new.zvx");
    {
        const auto profile = shell::RegistryProfile::Open(kOrganisation, kProgram, shell::ProfileAccess::Write);
        ASSERT_TRUE(profile);
        list.WriteList(*profile);
    }
    // The type has to travel with its entry: REG_EXPAND_SZ was read from File1 and is expected at
    // File2, where the number stood before.
    const struct {
        const wchar_t* name;
        DWORD type;
        const wchar_t* text;
    } expected[] = {
        {L"File1", REG_SZ, L"C:\\new.zvx"},
        {L"File2", REG_EXPAND_SZ, L"%TEMP%\\found.zvx"},
        {L"File3", REG_SZ, L"C:\\plain.zvx"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(e.name)));
        const std::optional<StoredValue> value = Stored(e.name);
        // ASSERT rather than EXPECT, since the next lines dereference the optional.
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, e.type);
        EXPECT_EQ(value->text, e.text);
    }
    EXPECT_FALSE(Stored(L"File4")) << "nothing is written for the number";
}

TEST_F(RegistryRecentFiles, AListOfNumbersReadsAsEmptyAndLeavesNoSection)
{
    const DWORD number = 1;
    const unsigned long long wide = 2;
    Store(L"File1", REG_DWORD, &number, sizeof(number));
    Store(L"File2", REG_QWORD, &wide, sizeof(wide));
    // Four characters without a terminator, 8 bytes: the data looks like a path, but its type is
    // binary, so it must not be read as a name.
    Store(L"File3", REG_BINARY, L"C:\\x", 8);
    {
        const auto profile = shell::RegistryProfile::Open(kOrganisation, kProgram, shell::ProfileAccess::Read);
        ASSERT_TRUE(profile);
        list.ReadList(*profile);
        EXPECT_TRUE(list.Entries().empty());
    }
    const auto profile = shell::RegistryProfile::Open(kOrganisation, kProgram, shell::ProfileAccess::Write);
    ASSERT_TRUE(profile);
    list.WriteList(*profile);
    HKEY key = nullptr;
    // Writing the empty list is expected to remove the whole key, including the three values the
    // list itself never took in.
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, kSection, 0, KEY_READ, &key), ERROR_SUCCESS);
}

// A document with something to write, so that a replaced file shows.
class WritingDocument : public shell::Document {
public:
    void Serialize(shell::Archive& archive) override { archive.Write("new contents"); }
};

// A file that cannot be opened gives an empty string, which the comparison with the expected
// contents then reports.
std::string Contents(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Win32Save, AReadOnlyFileIsRefusedWithAccessDeniedAndKeptAsItWas)
{
    wchar_t folder[MAX_PATH] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring dir = std::wstring(folder) + L"zarvex-readonly";
    const std::wstring path = dir + L"\\kept.zvx";
    // Whatever an earlier run left.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // DeleteFileW refuses a read-only file and RemoveDirectoryW a folder that is not empty, hence
    // the order. Results are ignored, as there is normally nothing to remove.
    DeleteFileW(path.c_str());
    RemoveDirectoryW(dir.c_str());
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    {
        // The block closes the stream, so "kept!" is on disk before the file becomes read-only.
        std::ofstream out(path.c_str(), std::ios::binary);
        out << "kept!";
    }
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));

    platform::headless::RecordingMessageBoxes boxes;
    boxes.setQuiet(true);
    WritingDocument doc;
    doc.SetTitle(u"Untitled");
    EXPECT_FALSE(doc.DoSave(shell::FromWide(path)));

    ASSERT_EQ(boxes.boxes().size(), 1u);
    wchar_t* denied = nullptr;
    // The system's own wording is fetched because it varies with the language. With
    // ALLOCATE_BUFFER the call stores a new buffer's address in `denied`, hence the cast and the
    // LocalFree once the text is copied.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, ERROR_ACCESS_DENIED, 0, reinterpret_cast<LPWSTR>(&denied), 0, nullptr);
    ASSERT_TRUE(denied);
    const std::string reason = shell::Narrow(denied);
    LocalFree(denied);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // message's beginning.
    EXPECT_EQ(boxes.boxes()[0].text.rfind("Cannot save " + shell::Narrow(path) + ".\n", 0), 0u) << boxes.boxes()[0].text;
    // The trailing full stop and line break are cut before the search: "Access denied.\r\n" would
    // become its first 13 characters, "Access denied".
    EXPECT_NE(boxes.boxes()[0].text.find(reason.substr(0, reason.find_last_not_of(" .\r\n") + 1)), std::string::npos)
        << boxes.boxes()[0].text;
    EXPECT_EQ(Contents(path), "kept!");
    EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(doc.GetTitle(), u"Untitled");

    WIN32_FIND_DATAW found{};
    int files = 0;
    // The pattern also finds "." and "..", which are directories and count as 0, so only kept.zvx
    // should add 1.
    HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
        files += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    FindClose(search);
    EXPECT_EQ(files, 1) << "no temporary left";

    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
    RemoveDirectoryW(dir.c_str());
}

// The tests' program has no dialog resources: the dialog is never shown, and says so.
TEST(Win32Dialog, OneWhoseResourceIsMissingReturnsMinusOneAtOnce)
{
    shell::Dialog dialog(100);
    EXPECT_EQ(dialog.DoModal(), -1);
}

// "/" starts a switch as "-" does; a switch is never taken for a file.
TEST(Win32CommandLine, SwitchesStartWithSlashOrDash)
{
    using Command = shell::ShellCommand;
    // A switch that names no command leaves FileNew in place, and a file after it still turns that
    // into FileOpen.
    const struct {
        shell::TextList args;
        Command command;
        const char16_t* file;
    } cases[] = {
        {{u"/dde"}, Command::FileNew, u""},
        {{u"/Embedding"}, Command::FileNew, u""},
        {{u"/Automation", u"doc.zvx"}, Command::FileOpen, u"doc.zvx"},
        {{u"/Register"}, Command::AppRegister, u""},
        {{u"-Unregister"}, Command::AppUnregister, u""},
        {{u"C:\\dir\\doc.zvx"}, Command::FileOpen, u"C:\\dir\\doc.zvx"},
    };
    const shell::Application app(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(shell::Utf8(c.args.front()));
        // Made anew for each case, so no command or file name carries over.
        shell::CommandLineInfo info;
        info.Parse(c.args, app.SwitchStarts());
        EXPECT_EQ(info.command, c.command);
        EXPECT_EQ(info.fileName, c.file);
    }
}

}  // namespace
