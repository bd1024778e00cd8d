# Fails when a file of src/ includes a header of a layer that its own may not use, or reaches Asio or Beast
# outside src/net.
# Run by the build as: cmake -D SOURCES=<src> -D LAYERS=<lowest,…,highest> -P check_layers.cmake

cmake_minimum_required(VERSION 3.25)

# Every spelling that the preprocessor takes: blanks around the hash and none before the name.
set(directive "^[ \t]*#[ \t]*include[ \t]*")

# included_paths(<file> <variable>): what the file includes, each as "<delimiter><path>".
function(included_paths file variable)
  file(STRINGS ${file} includes REGEX "${directive}[\"<]")
  set(paths "")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "${directive}([\"<][^\">]*).*" "\\1" path "${include}")
    list(APPEND paths "${path}")
  endforeach()
  set(${variable} "${paths}" PARENT_SCOPE)
endfunction()

# Asio and Beast take long to compile, so only src/net includes them, and the headers of src/net that do stay
# inside it.
set(asio_headers "")
file(GLOB_RECURSE net_headers RELATIVE ${SOURCES} ${SOURCES}/net/*.h)
set(growing TRUE)
while(growing)
  set(growing FALSE)
  foreach(header IN LISTS net_headers)
    if(header IN_LIST asio_headers)
      continue()
    endif()
    included_paths(${SOURCES}/${header} paths)
    foreach(path IN LISTS paths)
      string(SUBSTRING "${path}" 1 -1 name)
      if(name MATCHES "^boost/(asio|beast)" OR name IN_LIST asio_headers)
        list(APPEND asio_headers ${header})
        set(growing TRUE)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

string(REPLACE "," ";" layers ${LAYERS})
file(GLOB_RECURSE files RELATIVE ${SOURCES} ${SOURCES}/*)
foreach(file IN LISTS files)
  # A layer may use itself and those below it. The desktop program, which is no layer, may use them all.
  string(REGEX MATCH "^[^/]*" own "${file}")
  list(FIND layers ${own} height)
  if(height EQUAL -1)
    set(allowed ${layers} ${own})
  else()
    math(EXPR count "${height} + 1")
    list(SUBLIST layers 0 ${count} allowed)
  endif()

  included_paths(${SOURCES}/${file} paths)
  foreach(include IN LISTS paths)
    string(SUBSTRING "${include}" 0 1 delimiter)
    string(SUBSTRING "${include}" 1 -1 path)
    if(NOT own STREQUAL "net" AND (path MATCHES "^boost/(asio|beast)" OR path IN_LIST asio_headers))
      message(SEND_ERROR "src/${file}: ${path} brings Asio outside src/net")
    endif()
    # In angle brackets a header of src/ is found all the same; any other, such as <net/if.h>, is the system's.
    if(delimiter STREQUAL "<" AND NOT EXISTS ${SOURCES}/${path})
      continue()
    endif()
    string(REGEX MATCH "^[^/]*" used "${path}")
    # A step back could lead from an allowed folder into any other.
    if(NOT used IN_LIST allowed OR path MATCHES "(^|/)\\.\\.(/|$)")
      message(SEND_ERROR "src/${file}: ${path} goes against the layers")
    endif()
  endforeach()
endforeach()
