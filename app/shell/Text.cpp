#include "app/shell/Text.h"

#include <utf8.h>

namespace shell {

Text TextFromUtf8(std::string_view utf8)
{
    return utf8::utf8to16(utf8::replace_invalid(utf8));
}

std::string Utf8(std::u16string_view text)
{
    // utfcpp throws on an unpaired surrogate; a name that has one (Windows allows them in
    // file names) still shows, with U+FFFD in its place.
    Text paired(text);
    for (std::size_t i = 0; i < paired.size(); ++i) {
        const char16_t unit = paired[i];
        if (unit < 0xD800 || unit > 0xDFFF)
            continue;
        if (unit <= 0xDBFF && i + 1 < paired.size() && paired[i + 1] >= 0xDC00 &&
            paired[i + 1] <= 0xDFFF)
            ++i;
        else
            paired[i] = 0xFFFD;
    }
    return utf8::utf16to8(paired);
}

Text StringField(std::u16string_view text, int index)
{
    if (index < 0)
        return {};
    for (;;) {
        const auto end = text.find(u'\n');
        if (index == 0)
            return Text(text.substr(0, end));
        if (end == text.npos)
            return {};
        text.remove_prefix(end + 1);
        --index;
    }
}

}  // namespace shell
