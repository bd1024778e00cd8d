# Writes the desktop program's own texts, which it shows before the front end can, and the menu entry in every
# language, from the front end's texts of each language (web/src/i18n/locales/<code>/desktop.json).
#
#   cmake -DLOCALES=<web/src/i18n/locales> -DENTRY=<menu entry without texts> -DTEXTS=<file.cpp>
#         -DMENU=<menu entry> -P desktop_texts.cmake

cmake_minimum_required(VERSION 3.25)

file(GLOB files "${LOCALES}/*/desktop.json")
if(NOT files)
  message(FATAL_ERROR "${LOCALES} holds no desktop.json")
endif()

# A C++ string literal of the text.
function(literal text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# A value of a menu entry holds no line break, and a backslash is written twice.
function(entry_value text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\n" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(rows "")
set(english "")
set(localized "")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(code "${folder}" NAME)
  file(READ "${file}" json)
  foreach(key could_not_start could_not_start_again close menu_name menu_comment menu_keywords)
    string(JSON ${key} GET "${json}" tessaron desktop ${key})
  endforeach()
  literal("${could_not_start}" start)
  literal("${could_not_start_again}" again)
  literal("${close}" close_text)
  string(APPEND rows "      {\"${code}\", ${start}, ${again}, ${close_text}},\n")

  entry_value("${menu_name}" name)
  entry_value("${menu_comment}" comment)
  entry_value("${menu_keywords}" keywords)
  if(code STREQUAL "en")
    set(english "GenericName=${name}\nComment=${comment}\nKeywords=${keywords}\n")
  else()
    # Menu entries name Norwegian by its written form, as the locales do.
    set(tag "${code}")
    if(code STREQUAL "no")
      set(tag "nb")
    endif()
    string(APPEND localized "GenericName[${tag}]=${name}\nComment[${tag}]=${comment}\nKeywords[${tag}]=${keywords}\n")
  endif()
endforeach()
if(english STREQUAL "")
  message(FATAL_ERROR "${LOCALES}/en/desktop.json is missing")
endif()

set(source "// Written by cmake/desktop_texts.cmake from web/src/i18n/locales/*/desktop.json.

#include \"desktop/desktop_texts.h\"

namespace tessaron::desktop {

std::span<const DesktopTexts> desktop_texts() {
  static constexpr DesktopTexts texts[] = {
${rows}  };
  return texts;
}

}  // namespace tessaron::desktop
")
# Written only when changed, so that an unchanged text builds nothing again.
function(write_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

file(READ "${ENTRY}" entry)
write_changed("${TEXTS}" "${source}")
write_changed("${MENU}" "${entry}${english}${localized}")
