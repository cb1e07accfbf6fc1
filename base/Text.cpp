/*
 * Rewrites text byte by byte into a new string, for messages and for comparing names. Quoted goes
 * through OneLine, so both escape alike.
 */
#include "base/Text.h"

#include <cstdio>

std::string OneLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // Unsigned, because where plain char is signed a UTF-8 byte is negative and would fail the
        // 0x20 test.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            line += c;
            continue;
        }
        switch (c) {
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        case '\t': line += "\\t"; break;
        default: {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            line += escape;
        }
        }
    }
    return line;
}

std::string Quoted(std::string_view text)
{
    return '\'' + OneLine(text) + '\'';
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}
