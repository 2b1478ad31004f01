# One library a wing, each linking only the wings its row of the README's
# module table allows, for the desktop and the browser alike. Every wing
# includes from the top of the tree; a library's include folders (SDL's,
# stb's) reach only the wings that link it.

# kelvo_wing(name [SOURCES files...] [USES wings...])
function(kelvo_wing name)
  cmake_parse_arguments(PARSE_ARGV 1 WING "" "" "SOURCES;USES")
  if(WING_SOURCES)
    add_library(${name} STATIC ${WING_SOURCES})
    target_include_directories(${name} PUBLIC ${KELVO_ROOT})
    target_compile_options(${name} PRIVATE ${KELVO_WARNINGS})
    target_link_libraries(${name} PUBLIC ${WING_USES})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${KELVO_ROOT})
    target_link_libraries(${name} INTERFACE ${WING_USES})
  endif()
endfunction()

if(EMSCRIPTEN)
  set(KELVO_SYSTEM_WING_SOURCES ${KELVO_WEB_SYSTEM_SOURCES})
else()
  set(KELVO_SYSTEM_WING_SOURCES ${KELVO_SYSTEM_SOURCES})
endif()

kelvo_wing(kelvo_base)
kelvo_wing(kelvo_system SOURCES ${KELVO_SYSTEM_WING_SOURCES} USES kelvo_base)
# The text renderer finds its faces through the back end's lookup
# (FontFaces.h): fontconfig on the desktop, the page's own files in the
# browser. It is a library of its own, so that the pixels-and-text wing
# links no back end's library.
if(EMSCRIPTEN)
  kelvo_wing(kelvo_faces SOURCES ${KELVO_WEB_FACES_SOURCES} USES kelvo_base)
else()
  kelvo_wing(kelvo_faces SOURCES ${KELVO_SDL_FACES_SOURCES} USES kelvo_base)
  target_link_libraries(kelvo_faces PRIVATE PkgConfig::FONTCONFIG)
endif()
kelvo_wing(kelvo_media SOURCES ${KELVO_MEDIA_SOURCES} USES kelvo_base kelvo_system kelvo_faces)
# stb_truetype (Debian's libstb-dev) draws the glyphs.
find_path(STB_TRUETYPE_DIR stb_truetype.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
target_include_directories(kelvo_media SYSTEM PRIVATE ${STB_TRUETYPE_DIR})
kelvo_wing(kelvo_platform SOURCES ${KELVO_PLATFORM_SOURCES} USES kelvo_base kelvo_media)
kelvo_wing(kelvo_demo SOURCES ${KELVO_DEMO_SOURCES} USES kelvo_platform kelvo_system)
kelvo_wing(kelvo_headless SOURCES ${KELVO_HEADLESS_SOURCES} USES kelvo_platform kelvo_media kelvo_system)
kelvo_wing(kelvo_engine SOURCES ${KELVO_ENGINE_SOURCES} USES kelvo_platform kelvo_media kelvo_system)
kelvo_wing(kelvo_sound SOURCES ${KELVO_SOUND_SOURCES} USES kelvo_platform)
kelvo_wing(kelvo_game SOURCES ${KELVO_GAME_SOURCES} USES kelvo_engine kelvo_sound kelvo_platform kelvo_system)
kelvo_wing(kelvo_app SOURCES ${KELVO_APP_SOURCES} USES kelvo_game kelvo_demo kelvo_headless kelvo_system)
target_compile_definitions(kelvo_app PRIVATE KELVO_VERSION="${PROJECT_VERSION}")
