# Lays the game out as Linux games are installed: the executable, the
# read-only data in one folder, the desktop entry, the icons in the hicolor
# theme, the AppStream metainfo, the manual page, the README and licence.
# `cmake --install build --prefix /usr` (DESTDIR is honoured) gives bin/kelvo
# and share/kelvo; the Debian package puts them in games/ and share/games/kelvo
# as Debian's games are (debian/rules).
include(GNUInstallDirs)
set(KELVO_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/kelvo" CACHE STRING
    "Folder of the game's bitmaps, waves and default score table, relative to the prefix")

# The game finds its data from its own folder, so a prefix can move.
foreach(dir BINDIR DATADIR)
  set(folder ${CMAKE_INSTALL_${dir}})
  if(dir STREQUAL DATADIR)
    set(folder ${KELVO_INSTALL_DATADIR})
  endif()
  if(IS_ABSOLUTE "${folder}")
    set(full_${dir} "${folder}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
endforeach()
file(RELATIVE_PATH KELVO_DATA_FROM_BIN ${full_BINDIR} ${full_DATADIR})
target_compile_definitions(kelvo_system PRIVATE KELVO_DATA_FROM_BIN="${KELVO_DATA_FROM_BIN}")

install(TARGETS kelvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB KELVO_DATA_FILES ${CMAKE_SOURCE_DIR}/assets/*.bmp ${CMAKE_SOURCE_DIR}/assets/*.wav
     ${CMAKE_SOURCE_DIR}/assets/hscores.dat)
install(FILES ${KELVO_DATA_FILES} DESTINATION ${KELVO_INSTALL_DATADIR})
install(FILES dist/kelvo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY dist/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES dist/org.kelvo.Kelvo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES docs/kelvo.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
