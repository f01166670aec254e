# Run by CPack on the staged files before it packs them. A Debian package puts a game in
# /usr/games, its man page compressed, and its license in /usr/share/doc/forca/copyright.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

set(raiz "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${raiz}/games")
file(RENAME "${raiz}/${CPACK_FORCA_BINDIR}/forca" "${raiz}/games/forca")
file(GLOB resto "${raiz}/${CPACK_FORCA_BINDIR}/*")
if(NOT resto)
    file(REMOVE_RECURSE "${raiz}/${CPACK_FORCA_BINDIR}")  # a package should not own an empty folder
endif()

set(manual "${raiz}/${CPACK_FORCA_MANDIR}/man6/forca.6")
file(ARCHIVE_CREATE OUTPUT "${manual}.gz" PATHS "${manual}" FORMAT raw COMPRESSION GZip)
file(REMOVE "${manual}")

file(MAKE_DIRECTORY "${raiz}/share/doc/forca")
file(COPY_FILE "${CPACK_RESOURCE_FILE_LICENSE}" "${raiz}/share/doc/forca/copyright")
