# Compresses every file of the built front end and writes the source file that links them into the program.
#
#   cmake -DDIST=<web/dist> -DWORK=<folder for the compressed files> -DOUTPUT=<file.cpp> -P embed_front_end.cmake

cmake_minimum_required(VERSION 3.25)
find_program(BROTLI brotli REQUIRED)

file(GLOB_RECURSE paths RELATIVE "${DIST}" "${DIST}/*")
if(NOT "index.html" IN_LIST paths)
  message(FATAL_ERROR "${DIST} holds no built front end")
endif()
file(MAKE_DIRECTORY "${WORK}")

set(data "")
set(rows "")
set(index 0)
foreach(path IN LISTS paths)
  # Named by content, so that an unchanged file is compressed only once.
  file(SHA256 "${DIST}/${path}" hash)
  set(packed "${WORK}/${hash}.br")
  if(NOT EXISTS "${packed}")
    execute_process(COMMAND "${BROTLI}" --force --quality=9 "--output=${packed}.part" "${DIST}/${path}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME "${packed}.part" "${packed}")
  endif()
  file(SIZE "${DIST}/${path}" size)
  file(SIZE "${packed}" packed_size)

  set(symbol "tessaron_embedded_${index}")
  string(APPEND data "asm(R\"(.pushsection .rodata\n${symbol}: .incbin \"${packed}\"\n.popsection)\");\n"
                     "extern \"C\" [[gnu::visibility(\"hidden\")]] const char ${symbol}[];\n")
  string(APPEND rows "      {\"/${path}\", {${symbol}, ${packed_size}}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}" "// Generated from the built front end.
#include \"desktop/embedded_files.h\"

${data}
std::span<const tessaron::desktop::EmbeddedFile> tessaron::desktop::embedded_files() {
  static const EmbeddedFile files[] = {
${rows}  };
  return files;
}
")
