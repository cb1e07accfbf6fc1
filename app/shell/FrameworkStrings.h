#pragma once

#include <string>
#include <string_view>

// The framework's own texts, in UTF-8: what it calls a document without a name, and how it
// reports the failures it handles for every program.
namespace shell {

inline const char* const kUntitled = "Untitled";
inline const char* const kSaveAsTitle = "Save As";
// Every file, with or without an extension.
inline const char* const kAllFilesFilter = "All Files (*)";
inline const char* const kFailedToCreateDocument = "Failed to create empty document.";
inline const char* const kIncompleteWrite = "Not all of the document could be written";

// What a name given as a document's file turns out to be.
enum class FileKind { Regular, Directory, NamedPipe, Socket, Device, Other, Unexamined };
// Why a file of this kind cannot be opened as a document; null for a regular file.
const char* NotADocumentReason(FileKind kind);

// Why a document file could not be opened (saving false) or saved (saving true); `path` as
// the system writes names, `detail` the system's reason.
std::string FileErrorMessage(std::string_view path, std::string_view detail, bool saving);
// Asked before a save replaces a file that holds something.
std::string ReplaceFileQuestion(std::string_view path);
// A name is refused where its folder does not exist.
std::string MissingFolderMessage(std::string_view folder);

}  // namespace shell
