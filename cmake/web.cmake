# The web build, through emscripten's toolchain (the `web` preset). Debian's emscripten ships its
# system libraries prebuilt (libc++, WebGL, OpenAL, the html5 events); the game's own libraries
# come from Debian's header-only packages, and SQLite, SDL2 and threads are left out: the browser
# backends in src/platform (web_*) stand in for them.

# Only these header folders: -I/usr/include would bring the host's C library headers in too.
set(FIZZRUN_WEB_INCLUDE ${CMAKE_BINARY_DIR}/inc)
file(MAKE_DIRECTORY ${FIZZRUN_WEB_INCLUDE})
foreach(dir nlohmann glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: install packages/debian.txt")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${FIZZRUN_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${FIZZRUN_WEB_INCLUDE})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${FIZZRUN_WEB_INCLUDE})
# The platform includes stb headers by their own names, as pkg-config's -I/usr/include/stb gives
# them on the desktop; web_stb.cpp compiles their implementations.
add_library(fizzrun_web_stb INTERFACE IMPORTED)
target_include_directories(fizzrun_web_stb SYSTEM INTERFACE ${FIZZRUN_WEB_INCLUDE}/stb)

# The routines' <coroutine> (see web_compat/coroutine); its clang warns that the experimental
# names it then uses will go in LLVM 15, which this emscripten does not use.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web_compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# ContentError and friends are thrown; emscripten leaves exceptions off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# emcc's optimising link runs JavaScript tools that find their modules through NODE_PATH, where
# Debian puts them; set here so a plain `make` in the build folder links too.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# nlohmann/json's header is most of each file's compile time: compiled once for each library.
function(fizzrun_web_precompile target)
  target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp>)
endfunction()

# Sets up the game's executable as the page's script: build/web/fizzrun.js and fizzrun.wasm, the
# content and the fonts it names preloaded into fizzrun.data, and the page as index.html.
function(fizzrun_web_app target)
  set(page ${CMAKE_SOURCE_DIR}/apps/fizzrun/web/index.html)
  set(content ${CMAKE_SOURCE_DIR}/content)
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${content}/*)
  set(preload "SHELL:--preload-file ${content}@/content")
  # Content names each font by its file under /usr/share/fonts; the game opens it at that path.
  file(GLOB font_documents CONFIGURE_DEPENDS ${content}/fonts/*.json)
  set(font_files)
  foreach(document IN LISTS font_documents)
    file(READ ${document} text)
    string(JSON font GET ${text} file)
    set(font /usr/share/fonts/${font})
    if(NOT EXISTS ${font})
      message(FATAL_ERROR "${document} names ${font}, which is not installed")
    endif()
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
    list(APPEND font_files ${font})
  endforeach()
  target_link_options(${target} PRIVATE
    ${preload}
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -lopenal
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    # The page waits for its first frame before taking the cover away, and its test hooks call in.
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_fizzrun_dump,_fizzrun_inspect,_fizzrun_script,_fizzrun_sound
    -sEXPORTED_RUNTIME_METHODS=ccall)
  # The data file is written by the link: content changes must link again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content_files} ${font_files})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html
                     COMMAND ${CMAKE_COMMAND} -E copy ${page} ${CMAKE_BINARY_DIR}/index.html
                     DEPENDS ${page})
  add_custom_target(${target}_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)
endfunction()
