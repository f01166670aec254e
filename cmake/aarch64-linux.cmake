# Cross-builds forca for 64-bit ARM Linux (the Raspberry Pi 3 and later on a 64-bit system) with
# Debian's g++-aarch64-linux-gnu, and runs what the tests run of it under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(FORCA_TRIPLA aarch64-linux-gnu)
set(FORCA_ARQUITETURA_DEBIAN arm64)
set(FORCA_ARQUITETURA_LINUX aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cruzado.cmake)

# The oldest processor the build promises, the Pi 3's: qemu's default has every newer instruction.
# -L finds the target's C library for the test programs, which link it dynamically.
# Cached, so that scripts run the packaged game the same way (cmake -N -L on the build tree).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -cpu cortex-a53 -L /usr/${FORCA_TRIPLA} CACHE STRING "What runs this build's programs here")
