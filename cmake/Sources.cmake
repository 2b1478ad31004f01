# The sources of kelvo_core, in one place for the desktop and the browser.
# The browser has no processes to control, no signals and no prctl: what needs
# them (KELVO_DESKTOP_ONLY_SOURCES, with the SDL back end) is built on the
# desktop alone, and a test reads these lists to keep it so:
#   cmake -DKELVO_PRINT=desktop|desktop-only|web -P cmake/Sources.cmake
get_filename_component(KELVO_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
if(CMAKE_SCRIPT_MODE_FILE)
  set(KELVO_GLOB_DEPENDS "")
else()
  set(KELVO_GLOB_DEPENDS CONFIGURE_DEPENDS)
endif()

file(GLOB_RECURSE KELVO_CORE_SOURCES ${KELVO_GLOB_DEPENDS}
  ${KELVO_ROOT}/platform/*.cpp
  ${KELVO_ROOT}/engine/*.cpp
  ${KELVO_ROOT}/sound/*.cpp
  ${KELVO_ROOT}/game/*.cpp
  ${KELVO_ROOT}/app/*.cpp)
# The programs' own main functions, and the browser's back end, which
# cmake/Web.cmake adds to its targets itself.
list(FILTER KELVO_CORE_SOURCES EXCLUDE REGEX "/app/main\\.cpp$|/(platform|app)/web/")

# The process's surroundings (signals, prctl, the children of message boxes)
# and everything over SDL.
set(KELVO_DESKTOP_ONLY_SOURCES ${KELVO_CORE_SOURCES})
list(FILTER KELVO_DESKTOP_ONLY_SOURCES INCLUDE REGEX "/platform/sdl/|/platform/Process\\.cpp$")

set(KELVO_WEB_CORE_SOURCES ${KELVO_CORE_SOURCES})
list(REMOVE_ITEM KELVO_WEB_CORE_SOURCES ${KELVO_DESKTOP_ONLY_SOURCES})

if(KELVO_PRINT STREQUAL "desktop")
  string(REPLACE ";" "\n" out "${KELVO_CORE_SOURCES}")
elseif(KELVO_PRINT STREQUAL "desktop-only")
  string(REPLACE ";" "\n" out "${KELVO_DESKTOP_ONLY_SOURCES}")
elseif(KELVO_PRINT STREQUAL "web")
  string(REPLACE ";" "\n" out "${KELVO_WEB_CORE_SOURCES}")
elseif(DEFINED KELVO_PRINT)
  message(FATAL_ERROR "KELVO_PRINT is desktop, desktop-only or web, not ${KELVO_PRINT}")
endif()
if(DEFINED KELVO_PRINT)
  # On standard output, one file a line, as message() would write on standard error.
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${out}")
endif()
