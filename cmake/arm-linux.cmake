# Cross-builds forca for 32-bit ARM Linux, every Raspberry Pi from the Pi 1 and the Zero (ARMv6)
# on, with Debian's g++-arm-linux-gnueabi. The armhf compiler would not do: it and its static C
# library are ARMv7 Thumb-2, which dies with SIGILL on ARMv6. This one targets ARMv5TE. The game
# is linked statically and calls no library of the system it runs on, so the float convention of
# those libraries does not touch it: the same binary serves armhf and armel systems alike.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(FORCA_TRIPLA arm-linux-gnueabi)
set(FORCA_ARQUITETURA_DEBIAN armhf)  # what 32-bit Raspberry Pi OS is
set(FORCA_ARQUITETURA_LINUX arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cruzado.cmake)

# The ARM1176 of the Pi 1 and the Zero, the oldest that the build promises.
# Cached, so that scripts run the packaged game the same way (cmake -N -L on the build tree).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu arm1176 -L /usr/${FORCA_TRIPLA} CACHE STRING "What runs this build's programs here")
