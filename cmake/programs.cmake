# The programs, and the front end that travels between them.

# Named commands register themselves, so nothing refers to their files: link every one of them.
set_property(TARGET app PROPERTY INTERFACE_LINK_LIBRARIES_DIRECT "$<TARGET_OBJECTS:app>")

# tessaron_program(<name> <folder> <library>...)
function(tessaron_program name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE app ${ARGN})
  target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()

set(web_dist ${PROJECT_SOURCE_DIR}/web/dist)
set(bindings_module ${PROJECT_SOURCE_DIR}/web/src/native/bindings.gen.ts)

# The generator runs on every build, and touches the module only when it has changed.
tessaron_program(tessaron-bindings tools/bindings)
add_custom_target(bindings ALL COMMAND tessaron-bindings ${bindings_module} BYPRODUCTS ${bindings_module}
                  COMMENT "Generating the front end's bindings")

tessaron_program(tessaron-headless tools/headless)
set_property(SOURCE tools/headless/main.cpp PROPERTY COMPILE_DEFINITIONS TESSARON_WEB_DIST="${web_dist}")
add_dependencies(tessaron-headless bindings)
