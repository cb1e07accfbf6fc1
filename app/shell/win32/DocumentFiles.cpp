#include "app/shell/Document.h"
#include "app/shell/Toolkit.h"

#include "platform/MessageBox.h"
#include "app/shell/FrameworkStrings.h"
#include "Text.h"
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

void Report(const std::wstring& path, const std::string& reason, bool saving)
{
    platform::ShowMessageBox(FileErrorMessage(DisplayName(path), reason, saving),
                             platform::MessageIcon::Exclamation);
}

}  // namespace

bool Archive::Write(std::string_view data)
{
    if (m_failed)
        return false;
    DWORD written = 0;
    m_failed = !WriteFile(static_cast<HANDLE>(m_file), data.data(), static_cast<DWORD>(data.size()),
                          &written, nullptr) ||
               written != data.size();
    return !m_failed;
}

bool Document::OnOpenDocument(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Report(path, NotADocumentReason(FileKind::Directory), false);
        return false;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Report(path, SystemReason(GetLastError()), false);
        return false;
    }
    // A pipe or a device (CON, NUL, a serial port) is no document: reading one can wait for
    // ever or act on the device.
    const DWORD type = GetFileType(file);
    if (type != FILE_TYPE_DISK) {
        CloseHandle(file);
        Report(path,
               NotADocumentReason(type == FILE_TYPE_PIPE   ? FileKind::NamedPipe
                                  : type == FILE_TYPE_CHAR ? FileKind::Device
                                                           : FileKind::Other),
               false);
        return false;
    }
    Archive archive(file, false);
    Serialize(archive);
    CloseHandle(file);
    return true;
}

bool Document::OnSaveDocument(const std::wstring& path)
{
    const std::wstring target = AbsolutePath(path);
    // Beside the target, so that the last step is a rename within one volume.
    const std::wstring temporary =
        target + L"." + std::to_wstring(GetCurrentProcessId()) + L".zarvex-save";
    // A read-only file is the user's to keep: refused before anything is written.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
        Report(target, SystemReason(ERROR_ACCESS_DENIED), true);
        return false;
    }
    std::string reason;
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = SystemReason(GetLastError());
    } else {
        Archive archive(file, true);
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
    Report(target, reason, true);
    return false;
}

std::optional<std::uint64_t> WritableFileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return std::nullopt;
    return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

std::wstring AbsolutePath(const std::wstring& path)
{
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (written == 0 || written >= size)
        return path;
    full.resize(written);
    return full;
}

std::wstring FileTitle(const std::wstring& path)
{
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::string DisplayName(const std::wstring& path)
{
    return Narrow(path);
}

}  // namespace shell
