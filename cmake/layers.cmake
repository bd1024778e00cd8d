# One static library for each folder of src/, linked and checked by the graph that their declarations draw.

# The standard headers that nearly every file needs are compiled once.
set(TESSARON_COMMON_HEADERS
    <algorithm> <array> <chrono> <expected> <filesystem> <functional> <map> <memory> <mutex> <optional>
    <ranges> <set> <span> <string> <unordered_map> <variant> <vector> <fmt/core.h>)

# Where the graph is written for the check, which the check's own tests read too.
set(TESSARON_LIBRARY_GRAPH ${PROJECT_BINARY_DIR}/library_graph.cmake)

# tessaron_precompiled(<name> <header>...): a target whose precompiled header others reuse.
function(tessaron_precompiled name)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE fmt::fmt)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

tessaron_precompiled(common_headers ${TESSARON_COMMON_HEADERS})

# tessaron_graph_node(<folder> <layer or library>...): enters a folder of src/ in the graph with the layers among
# what it uses. Those have to be declared already, which keeps the graph free of cycles.
function(tessaron_graph_node name)
  get_property(declared GLOBAL PROPERTY TESSARON_LAYERS)
  if(name IN_LIST declared)
    message(FATAL_ERROR "src/${name} is declared twice")
  endif()
  set(layers "")
  foreach(use IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${use})
      continue()
    elseif(NOT use IN_LIST declared)
      message(FATAL_ERROR "src/${name} uses ${use}, which has to be declared before it")
    endif()
    list(APPEND layers ${use})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TESSARON_LAYERS ${name})
  set_property(GLOBAL PROPERTY TESSARON_USES_${name} ${layers})
endfunction()

# tessaron_layer(<folder> USES <layer or library>...): the library of src/<folder>. USES names each layer whose
# headers its files include and each outside library that it links; the library links them all.
function(tessaron_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" USES)
  tessaron_graph_node(${name} ${layer_USES})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  add_library(${name} STATIC ${sources} ${PROJECT_BINARY_DIR}/common_headers.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${layer_USES})
  target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()

# Writes the graph down and checks on every build that each file of src/ includes only headers of its own
# folder and of what that folder's declaration reaches.
function(tessaron_check_layers)
  get_property(layers GLOBAL PROPERTY TESSARON_LAYERS)
  set(graph "# Written by cmake/layers.cmake: each folder of src/, lowest first, and the layers it uses.\n")
  list(JOIN layers " " line)
  string(APPEND graph "set(layers ${line})\n")
  foreach(layer IN LISTS layers)
    get_property(uses GLOBAL PROPERTY TESSARON_USES_${layer})
    list(JOIN uses " " line)
    string(APPEND graph "set(uses_${layer} ${line})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${TESSARON_LIBRARY_GRAPH} CONTENT "${graph}")
  add_custom_target(check_layers ALL
    COMMAND ${CMAKE_COMMAND} -D SOURCES=${PROJECT_SOURCE_DIR}/src -D GRAPH=${TESSARON_LIBRARY_GRAPH}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    VERBATIM)
endfunction()
