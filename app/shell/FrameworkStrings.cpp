/*
 * Builds the user-visible sentences for file failures and questions from a path and a reason. The
 * functions keep no state and show nothing themselves.
 */
#include "app/shell/FrameworkStrings.h"

namespace shell {

namespace {

std::string_view Trimmed(std::string_view text)
{
    const char* const space = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(space);
    if (first == text.npos)
        return {};
    // For "  ab\n" first is 2 and the last kept position 3, so the length is 3 - 2 + 1 = 2. The
    // view points into the caller's text.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

const char* NotADocumentReason(FileKind kind)
{
    switch (kind) {
    case FileKind::Regular: return nullptr;
    case FileKind::Directory: return "File to open is a directory";
    case FileKind::NamedPipe: return "File to open is a named pipe";
    case FileKind::Socket: return "File to open is a socket";
    case FileKind::Device: return "File to open is a device";
    case FileKind::Unexamined: return "File to open cannot be examined";
    case FileKind::Other: break;
    }
    return "File to open is not a regular file";
}

// Makes any system reason a sentence: " permission denied\n" ends as "Permission denied." The
// fallback for a blank reason also guarantees that reason[0] and back() exist. Only ASCII letters
// are capitalised, so UTF-8 bytes stay intact.
std::string FileErrorMessage(std::string_view path, std::string_view detail, bool saving)
{
    std::string text = saving ? "Cannot save " : "Cannot open ";
    text.append(path).append(".\n");
    std::string reason(Trimmed(detail));
    if (reason.empty())
        reason = "An unexpected error occurred";
    if (reason[0] >= 'a' && reason[0] <= 'z')
        reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    if (reason.back() != '.')
        reason += '.';
    return text + reason;
}

std::string ReplaceFileQuestion(std::string_view path)
{
    return std::string(path) + " already exists and is not empty.\nDo you want to replace it?";
}

std::string MissingFolderMessage(std::string_view folder)
{
    return std::string(folder) + "\nThe folder does not exist.";
}

}  // namespace shell
