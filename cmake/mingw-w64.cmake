# Cross-building the core, the command line and the core tests for 64-bit Windows with Debian's mingw-w64
# (g++-mingw-w64-x86-64-posix: the POSIX thread model, which std::thread needs). The programs run under
# Wine on the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LW_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LW_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LW_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LW_MINGW_PREFIX}-windres)

# Libraries and headers come from the target's root only: the host's /usr/include must never be seen.
set(CMAKE_FIND_ROOT_PATH /usr/${LW_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CLI11 and nlohmann-json are header-only and the same for every target, but their Debian packages put them
# in the host's /usr/include. The package files beside this one make targets of just those two headers
# folders (mingw-w64/*Config.cmake), so nothing else of the host's include folder comes along.
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-w64 CACHE PATH "CLI11 for the Windows build")
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-w64 CACHE PATH "nlohmann-json for the Windows build")

# GoogleTest is built for the target from Debian's sources (package googletest).
set(LW_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources, built for the target")

# The standard library and the thread library linked in, so the programs run without the compiler's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# try_run and the test discovery run target programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
