#include "base/OutputPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/Text.h"

std::string LowerCaseExtension(std::string_view path)
{
    return LowerCase(std::filesystem::path(path).extension().string());
}

std::optional<std::string> OutputPathProblem(std::string_view name, std::string_view text,
                                             std::initializer_list<std::string_view> extensions)
{
    const std::string option(name);
    const std::string quoted = Quoted(text);
    const std::string extension = LowerCaseExtension(text);
    if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) {
        std::string allowed;
        for (const std::string_view e : extensions) {
            if (!allowed.empty())
                allowed += " or ";
            allowed += e;
        }
        return option + " needs a file name ending in " + allowed + ", not " + quoted;
    }

    // What the name is now (a folder, a FIFO) is the file's to tell, when it is opened:
    // that is an error of the run, not of the arguments, the same for every tool.
    const std::filesystem::path path(text);
    std::error_code ignored;
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ignored))
        return option + " " + quoted + ": there is no folder '" + folder.string() + "'";
    return std::nullopt;
}
