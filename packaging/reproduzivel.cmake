# Read by CPack as it starts. Every time stamp in a package is SOURCE_DATE_EPOCH, as in Debian's
# reproducible builds: the environment's when it is set, otherwise the last commit's time, so
# that two packages of one commit are the same bytes wherever and whenever they are made.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_FORCA_FONTES}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoca OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE falhou)
    if(falhou)
        message(WARNING "no SOURCE_DATE_EPOCH and no git history: the package carries today's times")
    else()
        set(ENV{SOURCE_DATE_EPOCH} "${epoca}")
    endif()
endif()
