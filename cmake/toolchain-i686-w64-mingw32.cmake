# 32-bit Windows, the program's first target. Running it here would need Wine's 32-bit half
# (the i386 architecture), so this build is only built and its imports checked: no emulator.
set(ZARVEX_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
