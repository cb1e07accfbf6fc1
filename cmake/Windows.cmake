# What the Windows build takes from the build machine: the header-only libraries the tools
# and the shell use (Debian's copies; their CMake packages would put /usr/include, the Linux
# headers, on the cross-compiler's path, so only their own folders are staged) and GoogleTest
# built from Debian's sources. GL is cmake/ZarvexGl.cmake's, as on every system.

set(ZARVEX_STAGED_INCLUDE ${CMAKE_BINARY_DIR}/staged-include)
file(MAKE_DIRECTORY ${ZARVEX_STAGED_INCLUDE})
foreach(dir CLI nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${ZARVEX_STAGED_INCLUDE}/${dir} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${ZARVEX_STAGED_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ZARVEX_STAGED_INCLUDE})
# utfcpp's headers have a folder of their own, which goes on the path as it is, as Debian's
# CMake package for Linux puts it; the cross root hides it from find_path unless told.
find_path(ZARVEX_UTF8CPP_INCLUDE utf8.h PATHS /usr/include/utf8cpp NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZARVEX_UTF8CPP_INCLUDE)
  message(FATAL_ERROR "/usr/include/utf8cpp is missing: run scripts/bootstrap")
endif()
add_library(utf8::cpp INTERFACE IMPORTED)
target_include_directories(utf8::cpp SYSTEM INTERFACE ${ZARVEX_UTF8CPP_INCLUDE})

# Runs a Windows test under Wine where the build can run them at all.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(ZARVEX_WINDOWS_RUNS_TESTS ON)
else()
  set(ZARVEX_WINDOWS_RUNS_TESTS OFF)
endif()

if(ZARVEX_WITH_TESTS AND ZARVEX_WINDOWS_RUNS_TESTS)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "/usr/src/googletest is missing: run scripts/bootstrap")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
