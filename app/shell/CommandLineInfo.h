#pragma once

#include <QString>
#include <QStringList>

// What the program is asked to do at start, from the standard command-line arguments: a
// file name opens that file as the document, "-p" and "-pt" print it (which a program
// without a print command does not do), "-Register" and "-Unregister" register or remove
// the program's file types; anything else starting with "-" is ignored, and with no
// argument a new document is made.
namespace shell {

struct CommandLineInfo {
    enum class ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, AppRegister, AppUnregister };

    ShellCommand command = ShellCommand::FileNew;
    QString fileName;

    // Arguments after the program's name.
    void Parse(const QStringList& arguments);

private:
    void ParseParam(const QString& param, bool flag);
};

}  // namespace shell
