# Fails when a file of src/ includes a header of a layer that its own may not use.
# Run by the build as: cmake -D SOURCES=<src> -D LAYERS=<lowest,…,highest> -P check_layers.cmake

cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" layers ${LAYERS})
set(allowed "")
foreach(layer IN LISTS layers)
  list(APPEND allowed ${layer})
  file(GLOB_RECURSE files RELATIVE ${SOURCES} ${SOURCES}/${layer}/*.h ${SOURCES}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCES}/${file} includes REGEX "^#include \"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^/\"]*).*" "\\1" used "${include}")
      if(NOT used IN_LIST allowed)
        message(SEND_ERROR "src/${file}: ${include} goes against the layers")
      endif()
    endforeach()
  endforeach()
endforeach()
