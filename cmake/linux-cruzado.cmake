# What every cross build for Linux shares: Debian's cross compilers of FORCA_TRIPLA, and the
# target's libraries and headers from its folder; programs (Python, qemu) are this machine's.
# Included by each architecture's toolchain file, which sets FORCA_TRIPLA first.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${FORCA_TRIPLA}-gcc)
set(CMAKE_CXX_COMPILER ${FORCA_TRIPLA}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${FORCA_TRIPLA})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
