#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's resources as the system keeps them in the .exe: the string table here;
// menus, accelerators, the toolbar, its bitmap, icons and dialogs are loaded where they are
// used.
namespace shell {

class Resources {
public:
    // Null when the table has no such string.
    std::optional<std::wstring> String(unsigned id) const;
    // Field `index` of string `id` (StringField); empty when there is no such string.
    std::wstring Field(unsigned id, int index) const;
};

}  // namespace shell
