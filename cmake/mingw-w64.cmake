# Shared by the two Windows toolchains: Debian's mingw-w64 cross-compilers with the POSIX
# thread model (std::thread and std::mutex need it), windres for resources, and static
# run-time libraries, so that every .exe runs alone on a stock Windows and imports system
# DLLs only. Include after setting ZARVEX_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${ZARVEX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARVEX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARVEX_MINGW_TRIPLE}-windres)

# Libraries and headers for the target come from the cross root only; programs run here.
set(CMAKE_FIND_ROOT_PATH /usr/${ZARVEX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
