# The programs, and the front end that travels between them.

# Named commands register themselves, so nothing refers to their files: link every one of them.
set_property(TARGET app PROPERTY INTERFACE_LINK_LIBRARIES_DIRECT "$<TARGET_OBJECTS:app>")

# tessaron_program(<name> <folder> <library>...). A program in src/ stands in the graph, above app; those in
# tools/ and bench/ may use anything.
function(tessaron_program name folder)
  if(folder MATCHES "^src/([^/]+)$")
    tessaron_graph_node(${CMAKE_MATCH_1} app ${ARGN})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE app ${ARGN})
  target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()

set(web_dist ${PROJECT_SOURCE_DIR}/web/dist)
set(bindings_module ${PROJECT_SOURCE_DIR}/web/src/native/bindings.gen.ts)
set(settings_module ${PROJECT_SOURCE_DIR}/web/src/native/settings.gen.ts)
set(wire_contract ${PROJECT_SOURCE_DIR}/web/src/native/contract.gen.json)

# The generator runs on every build, and touches the module only when it has changed.
tessaron_program(tessaron-bindings tools/bindings)
add_custom_target(bindings ALL COMMAND tessaron-bindings ${bindings_module}
                  BYPRODUCTS ${bindings_module} ${settings_module} ${wire_contract}
                  COMMENT "Generating the front end's bindings")

tessaron_program(tessaron-headless tools/headless)
set_property(SOURCE tools/headless/main.cpp PROPERTY COMPILE_DEFINITIONS TESSARON_WEB_DIST="${web_dist}")
add_dependencies(tessaron-headless bindings)

# The front end, built by Vite and linked into the desktop program.
file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS web/src/* web/public/*)
list(FILTER web_sources EXCLUDE REGEX "\\.(gen|test)\\.tsx?$")
add_custom_command(OUTPUT ${web_dist}/index.html
                   COMMAND npm run --silent build -- --logLevel warn
                   WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                   DEPENDS ${web_sources} ${bindings_module} ${settings_module} web/index.html vite.config.ts package-lock.json
                   COMMENT "Building the front end")
add_custom_target(web DEPENDS ${web_dist}/index.html)

set(embedded_files ${PROJECT_BINARY_DIR}/embedded/embedded_files.cpp)
add_custom_command(OUTPUT ${embedded_files}
                   COMMAND ${CMAKE_COMMAND} -DDIST=${web_dist} -DWORK=${PROJECT_BINARY_DIR}/embedded
                           -DOUTPUT=${embedded_files} -P ${CMAKE_CURRENT_LIST_DIR}/embed_front_end.cmake
                   DEPENDS ${web_dist}/index.html cmake/embed_front_end.cmake
                   COMMENT "Compressing the front end")

# The desktop program's own texts and the menu entry, in the front end's languages.
set(desktop_texts ${PROJECT_BINARY_DIR}/desktop/texts_of_languages.cpp)
set(menu_entry ${PROJECT_BINARY_DIR}/package/com.tessaron.pos.desktop)
file(GLOB desktop_text_files CONFIGURE_DEPENDS web/src/i18n/locales/*/desktop.json)
add_custom_command(OUTPUT ${desktop_texts} ${menu_entry}
                   COMMAND ${CMAKE_COMMAND} -DLOCALES=${PROJECT_SOURCE_DIR}/web/src/i18n/locales
                           -DENTRY=${PROJECT_SOURCE_DIR}/tools/com.tessaron.pos.desktop -DTEXTS=${desktop_texts}
                           -DMENU=${menu_entry} -P ${CMAKE_CURRENT_LIST_DIR}/desktop_texts.cmake
                   DEPENDS ${desktop_text_files} tools/com.tessaron.pos.desktop cmake/desktop_texts.cmake
                   COMMENT "Writing the desktop program's texts and its menu entry")

tessaron_program(tessaron-pos src/desktop PkgConfig::webkit PkgConfig::brotli)
target_sources(tessaron-pos PRIVATE ${embedded_files} ${desktop_texts})
add_dependencies(tessaron-pos web)

tessaron_program(tessaron-bench bench/native)

# tessaron_layer_program(<name> <layer>): a program whose main is src/<layer>/main.cpp and which links only its
# own layer. The main is kept out of the layer's library, so that tests can link the rest.
function(tessaron_layer_program name layer)
  set_property(TARGET ${layer} PROPERTY SOURCES "")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  target_sources(${layer} PRIVATE ${sources} ${PROJECT_BINARY_DIR}/common_headers.cpp)
  add_executable(${name} src/${layer}/main.cpp)
  target_link_libraries(${name} PRIVATE ${layer})
  target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()

# The restreamer runs beside the application as a program of its own.
tessaron_layer_program(tessaron-restreamer restreamer)
# The launcher, which the package installs as `tessaron-pos`, and which starts the program below it. It is
# built under that name in a folder of its own, so that it installs (and is stripped) as a target.
tessaron_layer_program(tessaron-launcher launcher)
set_target_properties(tessaron-launcher PROPERTIES OUTPUT_NAME tessaron-pos
                                                   RUNTIME_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/launcher)

# Where a master sends its daily anonymous usage report. Tests reach a stand-in for this host instead.
set(TESSARON_USAGE_SERVICE "https://usage.tessaron.invalid" CACHE STRING "The usage service's https address, without a path")
if(NOT TESSARON_USAGE_SERVICE MATCHES "^https://[^/]+$")
  message(FATAL_ERROR "TESSARON_USAGE_SERVICE has to be an https address without a path")
endif()
set_property(SOURCE src/app/commands/telemetry.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             TESSARON_USAGE_SERVICE="${TESSARON_USAGE_SERVICE}")
