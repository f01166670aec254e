# Run by CPack on the staged files, after the layouts above and for every generator. The modes in
# a package must not come from the source tree, whose files carry the cloning user's umask (0600
# under 077, 0664 under 002), nor from the packaging user's: every folder is 0755, every file
# 0644, and the game alone 0755.
set(leitura OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(execucao OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" FILE_PERMISSIONS ${leitura} DIRECTORY_PERMISSIONS ${execucao})
# The game is where debian.cmake or arquivo.cmake put it, or where it was installed (Windows).
if(CPACK_GENERATOR STREQUAL "DEB")
    set(programa "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/games/${CPACK_FORCA_PROGRAMA}")
else()
    set(programa "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${CPACK_FORCA_PROGRAMA}")
endif()
if(NOT EXISTS "${programa}")
    message(FATAL_ERROR "the game is not at ${programa}")
endif()
file(CHMOD "${programa}" PERMISSIONS ${execucao})
