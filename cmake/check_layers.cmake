# Fails when a file of src/ includes a header of a layer that its folder does not reach in the graph, lies in a
# folder that no declaration names, or reaches Asio or Beast outside src/net.
# Run by the build as: cmake -D SOURCES=<src> -D GRAPH=<library_graph.cmake> -P check_layers.cmake

cmake_minimum_required(VERSION 3.25)

# The folders, lowest first, and for each the list uses_<folder> of the layers that it declares.
include(${GRAPH})

# A folder may use itself, what it declares and whatever those may use. Every layer comes after those it uses,
# so that one pass, lowest first, finds each folder's reach.
foreach(layer IN LISTS layers)
  set(reach_${layer} ${layer})
  foreach(use IN LISTS uses_${layer})
    list(APPEND reach_${layer} ${reach_${use}})
  endforeach()
  list(REMOVE_DUPLICATES reach_${layer})
  # For the message, in the order of the graph.
  set(beneath "")
  foreach(other IN LISTS layers)
    if(other IN_LIST reach_${layer} AND NOT other STREQUAL layer)
      list(APPEND beneath ${other})
    endif()
  endforeach()
  if(NOT beneath)
    set(beneath "no other layer")
  endif()
  list(JOIN beneath ", " beneath_${layer})
endforeach()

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

# Each breach is one line, as a compiler says it, and together they fail the check.
set(breaches 0)
macro(breach text)
  message(NOTICE "src/${file}: ${text}")
  math(EXPR breaches "${breaches} + 1")
endmacro()

file(GLOB_RECURSE files RELATIVE ${SOURCES} ${SOURCES}/*)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]*" own "${file}")
  if(NOT own IN_LIST layers)
    breach("src/${own} is in no declaration of the graph (CMakeLists.txt)")
    continue()
  endif()

  included_paths(${SOURCES}/${file} paths)
  foreach(include IN LISTS paths)
    string(SUBSTRING "${include}" 0 1 delimiter)
    string(SUBSTRING "${include}" 1 -1 path)
    if(NOT own STREQUAL "net" AND (path MATCHES "^boost/(asio|beast)" OR path IN_LIST asio_headers))
      breach("${path} brings Asio outside src/net")
    endif()
    # In angle brackets a header of src/ is found all the same; any other, such as <net/if.h>, is the system's.
    if(delimiter STREQUAL "<" AND NOT EXISTS ${SOURCES}/${path})
      continue()
    endif()
    string(REGEX MATCH "^[^/]*" used "${path}")
    # A step back could lead from an allowed folder into any other.
    if(NOT used IN_LIST reach_${own} OR path MATCHES "(^|/)\\.\\.(/|$)")
      breach("${path} goes against the graph, by which ${own} uses ${beneath_${own}}")
    endif()
  endforeach()
endforeach()

if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} include(s) go against the library graph that CMakeLists.txt declares")
endif()
