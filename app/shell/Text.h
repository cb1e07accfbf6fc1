#pragma once

#include <string>
#include <string_view>
#include <vector>

// The shell's text: names, titles and paths in UTF-16, which both toolkits' strings are (Qt's
// QString, the system's wchar_t strings on Windows), so that a name passes through the shell
// unchanged on either. A toolkit converts at its own edge; texts shared with the rest of the
// program are UTF-8 and cross here.
namespace shell {

using Text = std::u16string;
using TextList = std::vector<Text>;

inline bool IsEmpty(const Text& text)
{
    return text.empty();
}

// What is not UTF-8 (a stray byte, a cut-off sequence) becomes U+FFFD: one for each stray
// byte, one for a broken sequence with the continuation bytes that follow its lead.
Text TextFromUtf8(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string Utf8(std::u16string_view text);

// Field `index` of a string whose fields are separated by "\n" (a command's prompt and
// tooltip, a document template's names); empty when there are fewer fields.
Text StringField(std::u16string_view text, int index);

}  // namespace shell
