# Cross-builds forca for 64-bit ARM Linux (the Raspberry Pi 3 and later on a 64-bit system) with
# Debian's g++-aarch64-linux-gnu, and runs what the tests run of it under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(FORCA_ARQUITETURA_DEBIAN arm64)
set(FORCA_ARQUITETURA_LINUX aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The oldest processor the build promises, the Pi 3's: qemu's default has every newer instruction.
# -L finds the target's C library for the test programs, which link it dynamically.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -cpu cortex-a53 -L /usr/aarch64-linux-gnu)
