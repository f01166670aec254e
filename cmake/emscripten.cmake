# Builds forca.html, the game for web browsers, with Debian's Emscripten (package emscripten).
# Its own toolchain file does the work; this one finds it beside emcc.
find_program(FORCA_EMCC emcc REQUIRED)
file(REAL_PATH "${FORCA_EMCC}" FORCA_EMCC)
get_filename_component(FORCA_EMSCRIPTEN "${FORCA_EMCC}" DIRECTORY)
include("${FORCA_EMSCRIPTEN}/cmake/Modules/Platform/Emscripten.cmake")
