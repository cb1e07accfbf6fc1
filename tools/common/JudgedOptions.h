#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "tools/common/ToolCommandLine.h"

// How one option's text goes into its field of the input.
template <class Input>
using FieldReader = void (*)(Input& input, const std::string& text);

// Options that each fill one field of a value read as a whole (a swarm's shape, its rules).
// The whole is judged as each option is read, so that the first bad option on the line is the
// one told: every field but the one just read has passed already (or is a default), so the
// problem `judge` finds is that field's. `judge` throws for a problem, and otherwise gives the
// value the input makes.
template <class Input, class Value, class Judge>
void AddJudgedOptions(ToolCommandLine& commandLine, Value& value, Judge judge,
                      std::initializer_list<std::pair<const char*, FieldReader<Input>>> fields)
{
    const auto input = std::make_shared<Input>();
    for (const auto& [option, read] : fields)
        commandLine.addOption(option, [input, &value, judge, read](const std::string& text) {
            read(*input, text);
            value = judge(*input);
        });
}
