#include "app/shell/CommandLineInfo.h"

namespace shell {

void CommandLineInfo::Parse(const QStringList& arguments)
{
    for (const QString& arg : arguments) {
        const bool flag = arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
        ParseParam(flag ? arg.mid(1) : arg, flag);
    }
}

void CommandLineInfo::ParseParam(const QString& param, bool flag)
{
    if (flag) {
        auto is = [&param](const char* name) {
            return param.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is("p"))
            command = ShellCommand::FilePrint;
        else if (is("pt"))
            command = ShellCommand::FilePrintTo;
        else if (is("Register") || is("Regserver"))
            command = ShellCommand::AppRegister;
        else if (is("Unregister") || is("Unregserver"))
            command = ShellCommand::AppUnregister;
        return;
    }
    // The first plain argument names the document; printing to a printer takes the
    // printer's names after it, which need no keeping here.
    if (!fileName.isEmpty())
        return;
    fileName = param;
    if (command == ShellCommand::FileNew)
        command = ShellCommand::FileOpen;
}

}  // namespace shell
