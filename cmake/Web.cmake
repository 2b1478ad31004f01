# The game for the browser, built by Emscripten (emcmake cmake; see `make
# web`): the page (index.html, index.js, index.wasm and index.data with the
# bitmaps, waves, the default score table and the fonts) into build-web/,
# and the Node.js demo timer that the tests hold against the native one.
# The game's wings are the desktop's, less what only a desktop process has
# (cmake/Sources.cmake); only the back end differs.
set(KELVO_WEB_OUT ${CMAKE_SOURCE_DIR}/build-web CACHE PATH "Where the page is built")

# WebAssembly's own exceptions carry the game's failures; they cost nothing
# until one is thrown. Every wing is compiled and linked with them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# WebAssembly's 128-bit vectors (eight pixels at a time in the drawing) and
# its bulk memory (memset and memcpy as one instruction each: the clear);
# with them, the conversions of reals to integers that saturate instead of
# trapping (one instruction instead of a range test around each of the
# game's many) and the sign extensions of its 16-bit numbers, which every
# browser with the vectors has too.
add_compile_options(-msimd128 -mbulk-memory -mnontrapping-fptoint -msign-ext)
add_link_options(-msimd128 -mbulk-memory -mnontrapping-fptoint -msign-ext)
# Without atomics, Debian's Emscripten (LLVM 14) turns a thread_local into a
# plain global only in code compiled without bulk memory, and its linker
# refuses one that stays; the score file's temporary names keep theirs.
set_source_files_properties(${CMAKE_SOURCE_DIR}/system/FileReplacement.cpp PROPERTIES COMPILE_OPTIONS -mno-bulk-memory)
# The readers of the font, bitmap and demo files run once a file, but long
# enough for the browser to compile them again optimised: made for size, they
# are less for it to compile, and the frame does not wait on them.
set_source_files_properties(${CMAKE_SOURCE_DIR}/media/FontFile.cpp ${CMAKE_SOURCE_DIR}/media/FontTables.cpp
  ${CMAKE_SOURCE_DIR}/media/BitmapFile.cpp ${CMAKE_SOURCE_DIR}/platform/demo/DemoFormat.cpp
  PROPERTIES COMPILE_OPTIONS -Os)
# Compiled and linked as one program, so that the calls between the wings
# (the demo layer's readings, the drawing's rows) can be inlined.
add_compile_options(-flto)
add_link_options(-flto)
include(${CMAKE_SOURCE_DIR}/cmake/Wings.cmake)

# The browser's back end, the one wing that sees Emscripten's interfaces.
kelvo_wing(kelvo_web SOURCES ${KELVO_WEB_SOURCES} USES kelvo_platform kelvo_media kelvo_system)
# The stack of 5 MB that Emscripten gave before 3.1.27 cut it to 64 kB, which
# the game outgrows (TOTAL_STACK is the setting's older name).
if(EMSCRIPTEN_VERSION VERSION_LESS 3.1.25)
  set(KELVO_WEB_STACK -sTOTAL_STACK=5MB)
else()
  set(KELVO_WEB_STACK -sSTACK_SIZE=5MB)
endif()
set(KELVO_WEB_LINK -O3 -sALLOW_MEMORY_GROWTH=1 ${KELVO_WEB_STACK})

# The faces the desktop's fontconfig finds on Debian, in the page under the
# same paths: the five the game draws with (it never writes in Arial that is
# not bold). They are shipped whole: a name in the score table may hold any
# character the faces have, so no subset keeps every one the game can show.
# Debian 13 keeps Liberation 2 in liberation/, Debian 12 in liberation2/ (its
# liberation/ may hold the older 1.x); WebFaces.cpp looks in the same order.
set(KELVO_WEB_FONTS
  DejaVuSans.ttf
  DejaVuSans-Bold.ttf
  LiberationSans-Bold.ttf
  LiberationMono-Regular.ttf
  LiberationMono-Bold.ttf)
# "SHELL:" keeps CMake from folding the repeated option into one.
set(KELVO_WEB_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/kelvo")
foreach(name ${KELVO_WEB_FONTS})
  string(MAKE_C_IDENTIFIER ${name} var)
  find_file(KELVO_FONT_${var} ${name} PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation2
            /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  list(APPEND KELVO_WEB_PRELOAD "SHELL:--preload-file ${KELVO_FONT_${var}}@${KELVO_FONT_${var}}")
endforeach()

set(KELVO_PAGE_DIR ${CMAKE_SOURCE_DIR}/platform/web/page)
add_executable(kelvo_page ${CMAKE_SOURCE_DIR}/app/web/main.cpp ${CMAKE_SOURCE_DIR}/app/web/WebRuns.cpp)
target_compile_options(kelvo_page PRIVATE ${KELVO_WARNINGS})
target_link_libraries(kelvo_page PRIVATE kelvo_app kelvo_web)
target_link_options(kelvo_page PRIVATE
  ${KELVO_WEB_LINK}
  "SHELL:--shell-file ${KELVO_PAGE_DIR}/index.html"
  ${KELVO_WEB_PRELOAD}
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_kelvo_answered,_kelvo_hold_key,_kelvo_type_key,_kelvo_tap,_kelvo_merge_table,_kelvo_table_stored,_kelvo_run_of_rank,_kelvo_watch_file,_kelvo_run_names,_kelvo_run_folder,_kelvo_runs_stored
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,addRunDependency,removeRunDependency)
# Beside the page: its scripts and style, the manifest with the icons that
# make it installable, and the service worker that keeps it for offline
# play, written last with the files it keeps and their hash as its version,
# so that a new build is a new worker that replaces the old one's files.
set(KELVO_PAGE_FILES page.js page.css runs.js manifest.webmanifest)
list(TRANSFORM KELVO_PAGE_FILES PREPEND ${KELVO_PAGE_DIR}/)
set(KELVO_ICONS ${CMAKE_SOURCE_DIR}/dist/icons/hicolor)
set(KELVO_ICON_COPIES "")
foreach(size 32 128 256)
  list(APPEND KELVO_ICON_COPIES
       COMMAND ${CMAKE_COMMAND} -E copy ${KELVO_ICONS}/${size}x${size}/apps/kelvo.png ${KELVO_WEB_OUT}/icons/kelvo-${size}.png)
endforeach()
set_target_properties(kelvo_page PROPERTIES OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${KELVO_WEB_OUT}
  LINK_DEPENDS "${KELVO_PAGE_DIR}/index.html;${KELVO_PAGE_FILES};${KELVO_PAGE_DIR}/sw.js;${CMAKE_SOURCE_DIR}/cmake/WebWorker.cmake")
add_custom_command(TARGET kelvo_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${KELVO_PAGE_FILES} ${KELVO_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVO_WEB_OUT}/icons
  ${KELVO_ICON_COPIES}
  COMMAND ${CMAKE_COMMAND} -DOUT=${KELVO_WEB_OUT} -DTEMPLATE=${KELVO_PAGE_DIR}/sw.js
          -P ${CMAKE_SOURCE_DIR}/cmake/WebWorker.cmake)

add_executable(kelvo_timedemo ${CMAKE_SOURCE_DIR}/app/web/timedemo.cpp)
target_compile_options(kelvo_timedemo PRIVATE ${KELVO_WARNINGS})
target_link_libraries(kelvo_timedemo PRIVATE kelvo_app kelvo_web)
# The real file system, and an instance made at once: Node's fetch cannot
# read the .wasm from a path.
target_link_options(kelvo_timedemo PRIVATE ${KELVO_WEB_LINK} -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/timedemo-pre.js")
set_target_properties(kelvo_timedemo PROPERTIES OUTPUT_NAME kelvo-timedemo SUFFIX .js
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/timedemo-pre.js)
