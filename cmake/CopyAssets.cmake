# Copies the assets beside the executable; an existing hscores.dat holds the
# player's scores and is left alone.
file(GLOB files "${SRC}/*")
foreach(f ${files})
  get_filename_component(name "${f}" NAME)
  if(name STREQUAL "hscores.dat" AND EXISTS "${DST}/hscores.dat")
    continue()
  endif()
  file(COPY "${f}" DESTINATION "${DST}")
endforeach()
