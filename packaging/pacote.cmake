# `cpack -G DEB` from any build tree makes a package laid out as Debian's games are: see debian.cmake.
# `cpack -G TGZ` from a Linux build tree makes the download for any Linux: see arquivo.cmake.
# `cpack -G ZIP` from a Windows build tree makes the Windows download, forca-<version>-win64.zip.
set(CPACK_PACKAGE_NAME forca)
set(CPACK_PACKAGE_VENDOR "The forca developers")
set(FORCA_MANTENEDOR "The forca developers <forca@example.org>" CACHE STRING
    "The Maintainer of the Debian package, as \"Name <address>\": set it to the packager's own")
set(CPACK_PACKAGE_CONTACT "${FORCA_MANTENEDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hangman word-guessing game for the console, in Portuguese")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# CPack puts the summary first and indents these lines; the blank one becomes Debian's " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[Guess the secret word one letter at a time before the sixth mistake. Every
right letter is revealed wherever it occurs; a session goes on, word after
word, until a round is lost or every word of the built-in list is guessed.

Jogo da Forca no terminal: adivinhe a palavra secreta, uma letra por vez,
antes do sexto erro. Cada letra certa e revelada onde aparecer; a sessao
continua, palavra apos palavra, ate perder uma rodada ou acertar todas as
palavras da lista.]])
# The static binary needs no library; a dynamic one takes its dependencies from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ${FORCA_DINAMICO})
set(CPACK_FORCA_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_FORCA_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_FORCA_STRIP ${CMAKE_STRIP})
set(CPACK_FORCA_AR ${CMAKE_AR})
set(CPACK_FORCA_PACOTE ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_FORCA_FONTES ${PROJECT_SOURCE_DIR})
set(CPACK_FORCA_PROGRAMA forca${CMAKE_EXECUTABLE_SUFFIX})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian.cmake ${CMAKE_CURRENT_LIST_DIR}/arquivo.cmake
                          ${CMAKE_CURRENT_LIST_DIR}/modos.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/reescrever.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/reproduzivel.cmake)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # A cross build names its target's architecture; otherwise dpkg names this machine's.
    if(FORCA_ARQUITETURA_DEBIAN)
        set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${FORCA_ARQUITETURA_DEBIAN})
    endif()
    if(NOT FORCA_ARQUITETURA_LINUX)
        set(FORCA_ARQUITETURA_LINUX ${CMAKE_SYSTEM_PROCESSOR})
    endif()
    set(CPACK_PACKAGE_FILE_NAME forca-${PROJECT_VERSION}-linux-${FORCA_ARQUITETURA_LINUX})
endif()

if(WIN32)
    # Beside forca.exe, the license and how to play, with Windows' line ends. LEIAME.txt is UTF-8
    # and starts with a byte order mark, which tells every Windows editor so.
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/LEIAME.txt LEIAME.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/LEIAME.txt DESTINATION .)
    find_program(FORCA_PYTHON NAMES python3 python)
    set(CPACK_FORCA_PYTHON ${FORCA_PYTHON})
endif()

include(CPack)
