# Two kinds of test that run nothing of the game, shared by the native and the browser tests.

# Tests that cannot run on the target say why and count as skipped.
function(pular nome motivo)
    add_test(NAME ${nome} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${motivo}")
    set_tests_properties(${nome} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
endfunction()

# A test whose tool is missing fails, in one line that names the tool and its Debian package.
function(faltando nome ferramenta pacote)
    add_test(NAME ${nome} COMMAND ${CMAKE_COMMAND} -E echo "${ferramenta} not found: install ${pacote}")
    set_tests_properties(${nome} PROPERTIES WILL_FAIL ON)
endfunction()
