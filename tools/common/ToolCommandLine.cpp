/*
 * Turns a tool's arguments into values stored through the caller's callbacks and references, and
 * into one outcome. Options, flags and positionals have to be added before parse(), which looks
 * for missing values itself, lets CLI11 read the words before "--", then hands out the words after
 * it. A failure in parse() leaves its line in m_error.
 */
#include "tools/common/ToolCommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "tools/common/OptionValues.h"

ToolCommandLine::ToolCommandLine(std::string tool)
    : m_tool(std::move(tool)), m_app(std::make_unique<CLI::App>(m_tool))
{
    // The tools print help of their own; what CLI11 leaves over is judged below, so that an
    // unknown option and a stray word each get a message of ours.
    m_app->set_help_flag();
    m_app->allow_extras();
    // CLI11's built-in help flag has to be gone by now, since it refuses a second option of the
    // same name.
    m_app->add_flag("-h,--help", m_help);
    m_app->add_flag("--version", m_version);
}

// Defined here, where CLI::App is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
ToolCommandLine::~ToolCommandLine() = default;

void ToolCommandLine::addOption(const std::string& name,
                                std::function<void(const std::string&)> store)
{
    // parse() compares this text exactly with the word on the line, so it must be one spelling
    // such as "--size", not a CLI11 list like "-s,--size".
    m_valueOptions.push_back(name);
    m_app
        ->add_option_function<std::string>(name,
                                           [store = std::move(store)](const std::string& text) {
                                               try {
                                                   store(text);
                                               } catch (const OptionValueError& e) {
                                                   // As a CLI11 error it reaches the ParseError handler
                                                   // in parse(); an OptionValueError would pass it by.
                                                   throw CLI::ValidationError(e.what());
                                               }
                                           })
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void ToolCommandLine::addFlag(const std::string& name, bool& flag)
{
    m_app->add_flag(name, flag);
}

void ToolCommandLine::addPositional(const std::string& name, std::string& value)
{
    m_app->add_option(name, value);
    // The caller's string must outlive parse() and start empty, because empty is how parse() knows
    // a free slot.
    m_positionals.push_back(&value);
}

std::string ToolCommandLine::versionText() const
{
    return m_tool + " " + ZARVEX_VERSION + "\n";
}

std::string ToolCommandLine::failure(std::string_view reason) const
{
    return m_tool + ": " + OneLine(reason);
}

ToolCommandLine::Outcome ToolCommandLine::parse(const std::vector<std::string_view>& args)
{
    // Words after "--" are values, whatever they look like; CLI11 sees only what comes before.
    const auto end = std::find(args.begin(), args.end(), std::string_view("--"));
    const std::vector<std::string_view> options(args.begin(), end);
    // Without a "--" there is nothing to skip, and end + 1 would step past the end.
    const std::vector<std::string_view> values(end == args.end() ? end : end + 1, args.end());

    // CLI11 would take an empty value's next word, or the next option, as the value.
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string_view word = options[i];
        const std::string_view name = word.substr(0, word.find('='));
        if (std::find(m_valueOptions.begin(), m_valueOptions.end(), name) == m_valueOptions.end())
            continue;
        const bool joined = name.size() < word.size();
        // "--size=" is missing its value: the word has 7 characters, the name 6. In "--size 5" the
        // next word is looked at instead.
        const bool missing = joined ? word.size() == name.size() + 1
                                    : i + 1 == options.size() || options[i + 1].rfind("--", 0) == 0 ||
                                          options[i + 1].empty();
        if (missing) {
            m_error = failure(std::string(name) + " needs a value");
            return Outcome::Fail;
        }
        if (!joined)
            ++i;
    }

    // CLI11 takes its arguments last first.
    std::vector<std::string> reversed(options.rbegin(), options.rend());
    try {
        m_app->parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // Its text starts with the option's name: "--size: 1 required TEXT missing".
        const std::string what = e.what();
        // Caught before ParseError, its base class; the example above becomes "--size needs a
        // value".
        m_error = failure(what.substr(0, what.find(':')) + " needs a value");
        return Outcome::Fail;
    } catch (const CLI::ParseError& e) {
        m_error = failure(e.what());
        return Outcome::Fail;
    }

    std::vector<std::string> extras = m_app->remaining();
    std::size_t slot = 0;
    for (const std::string_view value : values) {
        // CLI11 has already filled slots from words before the "--": with two positionals, "a --
        // b" puts b in the second.
        while (slot < m_positionals.size() && !m_positionals[slot]->empty())
            ++slot;
        if (slot == m_positionals.size()) {
            m_error = failure("unexpected argument '" + std::string(value) + "' (see --help)");
            return Outcome::Fail;
        }
        *m_positionals[slot] = std::string(value);
    }
    if (!extras.empty()) {
        const std::string& first = extras.front();
        if (first.rfind("--", 0) == 0)
            m_error = failure("unknown option '" + first.substr(0, first.find('=')) + "' (see --help)");
        else
            m_error = failure("unexpected argument '" + first + "' (see --help)");
        return Outcome::Fail;
    }
    // Every error has returned by now, which is how a bad argument wins over --help.
    if (m_help)
        return Outcome::Help;
    return m_version ? Outcome::Version : Outcome::Run;
}
