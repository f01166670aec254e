# Run by CPack on the staged files before it packs them. A Debian package puts a game in
# /usr/games, stripped as dh_strip does; its man page and changelog compressed with gzip -9n (no
# name, no time, so that the bytes depend on the text alone); its license in
# /usr/share/doc/forca/copyright; and the lintian overrides that say why it is static.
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
execute_process(COMMAND "${CPACK_FORCA_STRIP}" --remove-section=.comment --remove-section=.note "${raiz}/games/forca"
                COMMAND_ERROR_IS_FATAL ANY)

set(documentos "${raiz}/share/doc/forca")
file(MAKE_DIRECTORY "${documentos}")
file(COPY_FILE "${CPACK_RESOURCE_FILE_LICENSE}" "${documentos}/copyright")
file(COPY_FILE "${CPACK_FORCA_PACOTE}/changelog" "${documentos}/changelog")
execute_process(COMMAND gzip -9n "${documentos}/changelog" "${raiz}/${CPACK_FORCA_MANDIR}/man6/forca.6"
                COMMAND_ERROR_IS_FATAL ANY)

file(MAKE_DIRECTORY "${raiz}/share/lintian/overrides")
file(COPY_FILE "${CPACK_FORCA_PACOTE}/lintian-overrides" "${raiz}/share/lintian/overrides/forca")
