# Cross-builds forca for 32-bit ARM Linux, every Raspberry Pi from the Pi 1 and the Zero (ARMv6)
# on, with Debian's g++-arm-linux-gnueabi. The armhf compiler would not do: it and its static C
# library are ARMv7 Thumb-2, which dies with SIGILL on ARMv6. This one targets ARMv5TE, and the
# game, linked statically, uses no floating point and so has no tie to the float convention of the
# system it runs on: the same binary serves armhf and armel systems alike.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(FORCA_ARQUITETURA_DEBIAN armhf)  # what 32-bit Raspberry Pi OS is
set(FORCA_ARQUITETURA_LINUX arm)

set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The ARM1176 of the Pi 1 and the Zero, the oldest that the build promises.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu arm1176 -L /usr/arm-linux-gnueabi)
