# Run by CPack once it has packed, before it copies the package out: what CPack writes itself
# takes its modes from the packaging user's umask, its owners from the packaging user and its order
# from the file system, and a package must be the same bytes whatever those are.

# A .tar.gz of the entries named after `pasta`, inside it, the same bytes from any builder: names
# in order, every entry owned by root, every time stamp SOURCE_DATE_EPOCH, gzip with no name or time.
function(empacotar destino pasta)
    execute_process(COMMAND tar --create --format=gnu --sort=name --owner=root:0 --group=root:0
                                "--mtime=@$ENV{SOURCE_DATE_EPOCH}" --directory "${pasta}" ${ARGN}
                    COMMAND gzip -9 --no-name
                    OUTPUT_FILE "${destino}"
                    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

if(CPACK_GENERATOR STREQUAL "TGZ")
    # CPack's archive lists the files alone, so tar would make their folder with the unpacking
    # user's umask (drwx------ under 077), and every entry carries the packaging user's own uid.
    # GNU tar writes it again from the same staged files: the folder first, everything owned by
    # root, every time stamp SOURCE_DATE_EPOCH.
    get_filename_component(raiz "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
    get_filename_component(pasta "${CPACK_TEMPORARY_DIRECTORY}" NAME)
    execute_process(COMMAND chmod 0755 "${CPACK_TEMPORARY_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
    empacotar("${CPACK_PACKAGE_FILES}" "${raiz}" "${pasta}")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    if(NOT CPACK_FORCA_PYTHON)
        message(FATAL_ERROR "The Windows zip is written by packaging/zip.py, and CMake found no python3.")
    endif()
    execute_process(COMMAND "${CPACK_FORCA_PYTHON}" "${CPACK_FORCA_PACOTE}/zip.py" "${CPACK_TEMPORARY_DIRECTORY}"
                            "${CPACK_PACKAGE_FILES}" "$ENV{SOURCE_DATE_EPOCH}"
                    COMMAND_ERROR_IS_FATAL ANY)
elseif(CPACK_GENERATOR STREQUAL "DEB")
    # The ar members' modes are their files' in CPack's folder. ar's deterministic mode writes
    # them again, in the same order, as 0644, owned by 0, at time 0; dpkg reads the members alone.
    # The control member is written again too, with a size that is the files' own.
    set(membros "${CPACK_TOPLEVEL_DIRECTORY}/membros")
    file(REMOVE_RECURSE "${membros}")
    file(MAKE_DIRECTORY "${membros}")
    execute_process(COMMAND "${CPACK_FORCA_AR}" t "${CPACK_PACKAGE_FILES}" OUTPUT_VARIABLE ordem
                    COMMAND_ERROR_IS_FATAL ANY)
    string(STRIP "${ordem}" ordem)
    string(REPLACE "\n" ";" ordem "${ordem}")
    execute_process(COMMAND "${CPACK_FORCA_AR}" x "${CPACK_PACKAGE_FILES}" WORKING_DIRECTORY "${membros}"
                    COMMAND_ERROR_IS_FATAL ANY)
    # CPack counts Installed-Size from the sizes that the file system gives the staged entries,
    # folders too: 4 KiB a folder on ext4, a few bytes on a tmpfs. dpkg-gencontrol's count does not
    # depend on the file system: a KiB, rounded up, for each file, and one for each folder.
    # The staged tree is the prefix's folder (usr), beside what CPack made of it.
    set(arvore "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
    file(GLOB_RECURSE arquivos "${arvore}/*")
    file(GLOB_RECURSE entradas LIST_DIRECTORIES true "${arvore}/*")
    list(LENGTH entradas tamanho)
    list(LENGTH arquivos quantos)
    math(EXPR tamanho "${tamanho} - ${quantos} + 1")  # the folders, the prefix's own too
    foreach(arquivo IN LISTS arquivos)
        file(SIZE "${arquivo}" bytes)
        math(EXPR tamanho "${tamanho} + (${bytes} + 1023) / 1024")
    endforeach()
    set(controle "${membros}/controle")
    file(ARCHIVE_EXTRACT INPUT "${membros}/control.tar.gz" DESTINATION "${controle}")
    file(READ "${controle}/control" texto)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${tamanho}\n" texto "${texto}")
    file(WRITE "${controle}/control" "${texto}")
    file(CHMOD "${controle}/control" "${controle}/md5sums" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    empacotar("${membros}/control.tar.gz" "${controle}" ./control ./md5sums)
    file(REMOVE "${CPACK_PACKAGE_FILES}")
    execute_process(COMMAND "${CPACK_FORCA_AR}" rcD "${CPACK_PACKAGE_FILES}" ${ordem} WORKING_DIRECTORY "${membros}"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
