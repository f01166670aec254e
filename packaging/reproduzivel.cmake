# Read by CPack as it starts. Every time stamp in a package is SOURCE_DATE_EPOCH, as in Debian's
# reproducible builds: the environment's when it is set, otherwise the commit's time, so that two
# packages of one commit are the same bytes wherever, whenever and from whatever source they are
# made. A source archive made by `git archive` has its commit's time in packaging/epoca, which git
# fills in as it writes the archive (.gitattributes); a clone has it in its history. The file comes
# first: an archive unpacked inside another repository must not take that repository's time.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    file(STRINGS "${CPACK_FORCA_PACOTE}/epoca" epoca LIMIT_COUNT 1)
    if(NOT epoca MATCHES "^[0-9]+$")
        execute_process(COMMAND git -C "${CPACK_FORCA_FONTES}" log -1 --format=%ct
                        OUTPUT_VARIABLE epoca OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT epoca MATCHES "^[0-9]+$")
        message(FATAL_ERROR "The packages' time stamps are the commit's time, and this source tree does not "
                            "say it: it is neither a git clone nor made by git archive. Set SOURCE_DATE_EPOCH "
                            "to the seconds since 1970 that the packages should carry, such as the release's "
                            "date (date -d 2026-12-19 +%s).")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoca}")
elseif(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be whole seconds since 1970, not \"$ENV{SOURCE_DATE_EPOCH}\".")
endif()
