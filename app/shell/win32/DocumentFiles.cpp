#include "app/shell/Document.h"
#include "app/shell/Toolkit.h"

#include "platform/MessageBox.h"
#include "app/shell/FrameworkStrings.h"
#include "Win32Types.h"
#include "platform/win32/WinApi.h"

namespace shell {

namespace {

// The system's words for an error code, in UTF-8.
std::string SystemReason(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string reason = length && text ? Narrow(std::wstring_view(text, length)) : std::string();
    if (text)
        LocalFree(text);
    return reason;
}

void Report(const Text& path, const std::string& reason, bool saving)
{
    platform::ShowMessageBox(FileErrorMessage(DisplayName(path), reason, saving),
                             platform::MessageIcon::Exclamation);
}

// A document's file as the system has it open.
class HandleArchive : public Archive {
public:
    HandleArchive(HANDLE file, bool storing) : Archive(storing), m_file(file) {}

protected:
    bool WriteAll(std::string_view bytes) override
    {
        DWORD written = 0;
        return WriteFile(m_file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    }

private:
    HANDLE m_file;
};

}  // namespace

bool Document::OnOpenDocument(const Text& textPath)
{
    const std::wstring path = ToWide(textPath);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Report(textPath, NotADocumentReason(FileKind::Directory), false);
        return false;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Report(textPath, SystemReason(GetLastError()), false);
        return false;
    }
    // A pipe or a device (CON, NUL, a serial port) is no document: reading one can wait for
    // ever or act on the device.
    const DWORD type = GetFileType(file);
    if (type != FILE_TYPE_DISK) {
        CloseHandle(file);
        Report(textPath,
               NotADocumentReason(type == FILE_TYPE_PIPE   ? FileKind::NamedPipe
                                  : type == FILE_TYPE_CHAR ? FileKind::Device
                                                           : FileKind::Other),
               false);
        return false;
    }
    HandleArchive archive(file, false);
    Serialize(archive);
    CloseHandle(file);
    return true;
}

bool Document::OnSaveDocument(const Text& path)
{
    const Text absolute = AbsolutePath(path);
    const std::wstring target = ToWide(absolute);
    // Beside the target, so that the last step is a rename within one volume.
    const std::wstring temporary =
        target + L"." + std::to_wstring(GetCurrentProcessId()) + L".zarvex-save";
    // A read-only file is the user's to keep: refused before anything is written.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
        Report(absolute, SystemReason(ERROR_ACCESS_DENIED), true);
        return false;
    }
    std::string reason;
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = SystemReason(GetLastError());
    } else {
        HandleArchive archive(file, true);
        Serialize(archive);
        bool ok = !archive.Failed();
        if (!ok)
            reason = kIncompleteWrite;
        if (ok && !FlushFileBuffers(file)) {
            ok = false;
            reason = SystemReason(GetLastError());
        }
        CloseHandle(file);
        if (ok) {
            // ReplaceFileW keeps the old file's attributes and security; a new name takes
            // MoveFileExW, which must not replace a file that appeared in the meantime. What
            // the replace refuses stays refused: a plain move would put the new file over
            // one the system protects.
            ok = exists ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                        : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
            if (!ok)
                reason = SystemReason(GetLastError());
        }
        if (!ok)
            DeleteFileW(temporary.c_str());
        else
            return true;
    }
    Report(absolute, reason, true);
    return false;
}

std::optional<std::uint64_t> WritableFileSize(const Text& path)
{
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return std::nullopt;
    return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

Text AbsolutePath(const Text& path)
{
    const std::wstring wide = ToWide(path);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (written == 0 || written >= size)
        return path;
    full.resize(written);
    return FromWide(full);
}

Text FileTitle(const Text& path)
{
    const auto slash = path.find_last_of(u"\\/");
    return slash == Text::npos ? path : path.substr(slash + 1);
}

std::string DisplayName(const Text& path)
{
    return Utf8(path);
}

}  // namespace shell
