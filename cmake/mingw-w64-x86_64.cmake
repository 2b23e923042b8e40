# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, for std::thread). Programs link statically, so that they import only
# the system's own DLLs; tests run under wine.
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake \
#     -DLINKCODER_TABLES_DIR=$PWD/build/text/generated
# scripts/build-windows.sh does all of it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# printf's formats as C99 writes them (%zu), not as msvcrt's. GCC checks
# formats against msvcrt's all the same; the native builds check them.
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1 -Wno-format")

# ctest runs the programs through wine; scripts/build-windows.sh gives it a
# prefix of its own.
find_program(LINKCODER_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LINKCODER_WINE})
