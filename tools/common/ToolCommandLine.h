#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

// The command line of one companion tool, read by CLI11. Every option takes "--name value" or
// "--name=value", a repeated option keeps its last value, and every error is one line that
// starts with the tool's name. "--help" and "-h" ask for the tool's own help text, "--version"
// for its version (help wins when both are given); with a bad argument beside them the error
// wins. An option's value is never empty and never the next option ("--frames --quiet" is a
// missing value, not a folder called --quiet); "--" ends the options, and every word after it
// is a positional value.
class ToolCommandLine {
public:
    explicit ToolCommandLine(std::string tool);
    ~ToolCommandLine();
    ToolCommandLine(const ToolCommandLine&) = delete;
    ToolCommandLine& operator=(const ToolCommandLine&) = delete;

    // `store` receives the option's text; it throws OptionValueError when the text is no value.
    void addOption(const std::string& name, std::function<void(const std::string&)> store);
    void addFlag(const std::string& name, bool& flag);
    // A value given without a name, in the order positionals are added.
    void addPositional(const std::string& name, std::string& value);

    enum class Outcome { Run, Help, Version, Fail };
    // Arguments after the program name.
    Outcome parse(const std::vector<std::string_view>& args);

    // "tool: reason", with the reason made one line.
    std::string failure(std::string_view reason) const;
    // The error line after parse returned Fail.
    const std::string& error() const { return m_error; }
    // What --version prints: the tool's name and the project's version, one line.
    std::string versionText() const;

private:
    std::string m_tool;
    std::unique_ptr<CLI::App> m_app;
    bool m_help = false;
    bool m_version = false;
    std::string m_error;
    std::vector<std::string> m_valueOptions;  // the names of the options that take a value
    std::vector<std::string*> m_positionals;
};
