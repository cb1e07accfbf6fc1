# The command ids, written once in app/res/commands.json (the resources give the same numbers to
# the menus, keys, buttons and prompts), turned into a header at configure time:
# <build>/generated/zarvex/CommandIds.h. "program" ids are the program's own, "shell" ids the
# framework's standard ones, in namespace shell.
set(zarvex_commands_json ${PROJECT_SOURCE_DIR}/app/res/commands.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zarvex_commands_json})
file(READ ${zarvex_commands_json} zarvex_commands)

function(zarvex_command_lines group out)
  string(JSON count LENGTH "${zarvex_commands}" ${group})
  set(lines "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${zarvex_commands}" ${group} ${i})
    string(JSON value GET "${zarvex_commands}" ${group} ${name})
    string(APPEND lines "inline constexpr unsigned ${name} = ${value};\n")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

zarvex_command_lines(program program_lines)
zarvex_command_lines(shell shell_lines)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/zarvex/CommandIds.h CONTENT
"#pragma once

// Written by the build from app/res/commands.json; change the ids there.

@program_lines@
namespace shell {

@shell_lines@
}  // namespace shell
" @ONLY)

add_library(command_ids INTERFACE)
target_include_directories(command_ids INTERFACE ${PROJECT_BINARY_DIR}/generated)
