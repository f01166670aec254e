# Run by CPack on the staged files before it packs them. The download for any Linux holds one
# folder, forca-<version>-linux-<arch>, with the static game stripped as the Debian package's is,
# its man page and its license side by side. reescrever.cmake then packs them.
if(NOT CPACK_GENERATOR STREQUAL "TGZ")
    return()
endif()

set(pasta "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(RENAME "${pasta}/${CPACK_FORCA_BINDIR}/forca" "${pasta}/forca")
file(RENAME "${pasta}/${CPACK_FORCA_MANDIR}/man6/forca.6" "${pasta}/forca.6")
file(REMOVE_RECURSE "${pasta}/${CPACK_FORCA_BINDIR}" "${pasta}/share")
file(COPY_FILE "${CPACK_RESOURCE_FILE_LICENSE}" "${pasta}/LICENSE")
execute_process(COMMAND "${CPACK_FORCA_STRIP}" --remove-section=.comment --remove-section=.note "${pasta}/forca"
                COMMAND_ERROR_IS_FATAL ANY)
