#pragma once

#include <string_view>

namespace shell {

// Field `index` of a string whose fields are separated by "\n" (a command's prompt and
// tooltip, a document template's names); empty when there are fewer fields.
template <class Char>
std::basic_string_view<Char> StringField(std::basic_string_view<Char> text, int index)
{
    if (index < 0)
        return {};
    for (;;) {
        const auto end = text.find(Char('\n'));
        if (index == 0)
            return text.substr(0, end);
        if (end == text.npos)
            return {};
        text.remove_prefix(end + 1);
        --index;
    }
}

}  // namespace shell
