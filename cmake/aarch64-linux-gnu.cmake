# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu.
#   cmake --preset arm64        (CMakePresets.json: the build folder build-arm64)
# Test programs run under qemu-user through CTest's cross-compiling emulator, with the target's
# libraries from Debian's cross packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(QUORVANE_ARM64_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${QUORVANE_ARM64_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${QUORVANE_ARM64_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVANE_ARM64_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must not hand out the build machine's libraries (SDL2, FreeType): the core and its
# tests need none of them.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${QUORVANE_ARM64_TRIPLET}/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${CMAKE_FIND_ROOT_PATH})
