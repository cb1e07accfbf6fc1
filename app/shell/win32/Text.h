#pragma once

#include <string>
#include <string_view>

// The shell's strings are the system's: UTF-16. Texts shared with the other toolkit are
// UTF-8 and cross here.
namespace shell {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace shell
