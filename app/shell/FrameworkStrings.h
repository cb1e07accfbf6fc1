#pragma once

#include <QString>

// The framework's own texts: what it calls a document without a name, and how it reports
// the failures it handles for every program.
namespace shell {

inline const char* const kUntitled = "Untitled";
inline const char* const kSaveAsTitle = "Save As";
// Every file, with or without an extension.
inline const char* const kAllFilesFilter = "All Files (*)";
inline const char* const kFailedToCreateDocument = "Failed to create empty document.";

// Why a document file could not be opened (saving false) or saved (saving true); detail is
// the system's reason, as the file device reports it.
QString FileErrorMessage(const QString& path, const QString& detail, bool saving);
// Asked before a save replaces a file that holds something.
QString ReplaceFileQuestion(const QString& path);

}  // namespace shell
