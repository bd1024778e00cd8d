# One static library for each folder of src/.

# The standard headers that nearly every file needs are compiled once.
set(TESSARON_COMMON_HEADERS
    <algorithm> <array> <chrono> <expected> <filesystem> <functional> <map> <memory> <mutex> <optional>
    <ranges> <set> <span> <string> <unordered_map> <variant> <vector> <fmt/core.h>)

# tessaron_precompiled(<name> <header>...): a target whose precompiled header others reuse.
function(tessaron_precompiled name)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE fmt::fmt)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

tessaron_precompiled(common_headers ${TESSARON_COMMON_HEADERS})

# tessaron_layer(<folder> USES <layer or library>...)
function(tessaron_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" USES)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  add_library(${name} STATIC ${sources} ${PROJECT_BINARY_DIR}/common_headers.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${layer_USES})
  target_precompile_headers(${name} REUSE_FROM common_headers)
  set_property(GLOBAL APPEND PROPERTY TESSARON_LAYERS ${name})
endfunction()

# Checks on every build that no layer includes a header of one declared after it.
function(tessaron_check_layers)
  get_property(layers GLOBAL PROPERTY TESSARON_LAYERS)
  list(JOIN layers "," order)
  add_custom_target(check_layers ALL
    COMMAND ${CMAKE_COMMAND} -D SOURCES=${PROJECT_SOURCE_DIR}/src -D LAYERS=${order}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    VERBATIM)
endfunction()
