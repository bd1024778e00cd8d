# Fails when a file of src/ includes a header of a layer that its own may not use.
# Run by the build as: cmake -D SOURCES=<src> -D LAYERS=<lowest,…,highest> -P check_layers.cmake

cmake_minimum_required(VERSION 3.25)

# Every spelling that the preprocessor takes: blanks around the hash and none before the name.
set(directive "^[ \t]*#[ \t]*include[ \t]*")

string(REPLACE "," ";" layers ${LAYERS})
set(allowed "")
foreach(layer IN LISTS layers)
  list(APPEND allowed ${layer})
  file(GLOB_RECURSE files RELATIVE ${SOURCES} ${SOURCES}/${layer}/*)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCES}/${file} includes REGEX "${directive}[\"<]")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "${directive}([\"<])([^\">]*).*" "\\1" delimiter "${include}")
      string(REGEX REPLACE "${directive}([\"<])([^\">]*).*" "\\2" path "${include}")
      # In angle brackets a header of src/ is found all the same; any other, such as <net/if.h>, is the system's.
      if(delimiter STREQUAL "<" AND NOT EXISTS ${SOURCES}/${path})
        continue()
      endif()
      string(REGEX MATCH "^[^/]*" used "${path}")
      # A step back could lead from an allowed folder into any other.
      if(NOT used IN_LIST allowed OR path MATCHES "(^|/)\\.\\.(/|$)")
        message(SEND_ERROR "src/${file}: ${include} goes against the layers")
      endif()
    endforeach()
  endforeach()
endforeach()
