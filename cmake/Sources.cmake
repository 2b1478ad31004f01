# The sources of each wing, found here once for the desktop and the browser.
# The browser has no processes to control, no signals and no prctl: what needs
# them (KELVO_DESKTOP_ONLY_SOURCES) is built on the desktop alone, and a test
# reads these lists to keep it so:
#   cmake -DKELVO_PRINT=desktop|desktop-only|web -P cmake/Sources.cmake
get_filename_component(KELVO_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
if(CMAKE_SCRIPT_MODE_FILE)
  set(KELVO_GLOB_DEPENDS "")
else()
  set(KELVO_GLOB_DEPENDS CONFIGURE_DEPENDS)
endif()

# The .cpp files of one folder, without its subfolders.
macro(kelvo_folder_sources var folder)
  file(GLOB ${var} ${KELVO_GLOB_DEPENDS} ${KELVO_ROOT}/${folder}/*.cpp)
endmacro()

kelvo_folder_sources(KELVO_SYSTEM_SOURCES system)
kelvo_folder_sources(KELVO_MEDIA_SOURCES media)
kelvo_folder_sources(KELVO_PLATFORM_SOURCES platform)
kelvo_folder_sources(KELVO_DEMO_SOURCES platform/demo)
kelvo_folder_sources(KELVO_HEADLESS_SOURCES platform/headless)
kelvo_folder_sources(KELVO_ENGINE_SOURCES engine)
kelvo_folder_sources(KELVO_SOUND_SOURCES sound)
# The game's procedure folders are one wing with the shell.
file(GLOB_RECURSE KELVO_GAME_SOURCES ${KELVO_GLOB_DEPENDS} ${KELVO_ROOT}/game/*.cpp)
kelvo_folder_sources(KELVO_APP_SOURCES app)
# The programs' own main functions are their executables'.
list(REMOVE_ITEM KELVO_APP_SOURCES ${KELVO_ROOT}/app/main.cpp)
kelvo_folder_sources(KELVO_SDL_SOURCES platform/sdl)
kelvo_folder_sources(KELVO_WEB_SOURCES platform/web)
# Each back end's face lookup is a library of its own (cmake/Wings.cmake).
set(KELVO_SDL_FACES_SOURCES ${KELVO_ROOT}/platform/sdl/FontConfigFaces.cpp)
set(KELVO_WEB_FACES_SOURCES ${KELVO_ROOT}/platform/web/WebFaces.cpp)
list(REMOVE_ITEM KELVO_SDL_SOURCES ${KELVO_SDL_FACES_SOURCES})
list(REMOVE_ITEM KELVO_WEB_SOURCES ${KELVO_WEB_FACES_SOURCES})

# The process's surroundings: signals, prctl, the children of message boxes.
set(KELVO_DESKTOP_ONLY_SOURCES ${KELVO_ROOT}/system/Process.cpp)
set(KELVO_WEB_SYSTEM_SOURCES ${KELVO_SYSTEM_SOURCES})
list(REMOVE_ITEM KELVO_WEB_SYSTEM_SOURCES ${KELVO_DESKTOP_ONLY_SOURCES})

if(DEFINED KELVO_PRINT)
  set(shared ${KELVO_MEDIA_SOURCES} ${KELVO_PLATFORM_SOURCES} ${KELVO_DEMO_SOURCES} ${KELVO_HEADLESS_SOURCES}
             ${KELVO_ENGINE_SOURCES} ${KELVO_SOUND_SOURCES} ${KELVO_GAME_SOURCES} ${KELVO_APP_SOURCES})
  if(KELVO_PRINT STREQUAL "desktop")
    set(out ${KELVO_SYSTEM_SOURCES} ${shared} ${KELVO_SDL_SOURCES} ${KELVO_SDL_FACES_SOURCES})
  elseif(KELVO_PRINT STREQUAL "desktop-only")
    set(out ${KELVO_DESKTOP_ONLY_SOURCES} ${KELVO_SDL_SOURCES} ${KELVO_SDL_FACES_SOURCES})
  elseif(KELVO_PRINT STREQUAL "web")
    set(out ${KELVO_WEB_SYSTEM_SOURCES} ${shared})
  else()
    message(FATAL_ERROR "KELVO_PRINT is desktop, desktop-only or web, not ${KELVO_PRINT}")
  endif()
  # On standard output, one file a line, as message() would write on standard error.
  string(REPLACE ";" "\n" out "${out}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${out}")
endif()
