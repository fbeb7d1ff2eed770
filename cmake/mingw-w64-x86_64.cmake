# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64).
#   cmake --preset windows      (CMakePresets.json: the build folder build-windows)
# Test programs run under Wine through CTest's cross-compiling emulator, in a Wine prefix of
# the build tree's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVANE_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix thread model: with the win32 one GCC 12 has no std::mutex, which GoogleTest needs.
# Linked statically, it adds no DLL.
set(CMAKE_C_COMPILER ${QUORVANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVANE_MINGW_TRIPLET}-windres)

# GCC for Win64 keeps the stack only 16-byte aligned, so the 32-byte values that the AVX2 kernels
# spill there may be misaligned, where an aligned move faults. The assembler encodes every aligned
# vector move as the unaligned one, which is exact at any address and as fast on aligned data;
# scripts/check-vector-moves.sh proves on the built programs that no aligned 32-byte move is left.
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must not hand out the build machine's libraries (SDL2, FreeType): the Windows
# backend needs none of them.
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_FIND_ROOT_PATH}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Every program is self-contained: the C and C++ runtimes are linked in, so that nothing but
# Windows' own DLLs is needed, on Windows and under Wine alike. mingw-w64 keeps the runtime of
# the stack protector and of the checked string calls in libssp, which the driver only links
# when the flag is given at link time too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -fstack-protector-strong")

set(CMAKE_CROSSCOMPILING_EMULATOR
    bash ${CMAKE_CURRENT_LIST_DIR}/wine-emulator.sh ${CMAKE_BINARY_DIR}/wineprefix)
