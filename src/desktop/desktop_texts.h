#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// What the desktop program says itself, before the front end can: the same texts in the same languages,
/// which cmake/desktop_texts.cmake takes from the front end's.
namespace tessaron::desktop {

/// One language's texts, some with "{{product}}" where the product's name goes.
struct DesktopTexts {
  std::string_view language;
  std::string_view could_not_start;
  std::string_view could_not_start_again;
  std::string_view close;
};

/// Every language's, generated.
std::span<const DesktopTexts> desktop_texts();

/// Those of the first of the user's languages that has them, as GTK finds its own (LANGUAGE, LC_ALL,
/// LC_MESSAGES, LANG), else English's.
const DesktopTexts& user_texts();

/// The user's languages as GTK finds them, most wanted first, as tags such as "de-AT" and "de": what the web
/// views tell their pages, so that the front end reads them even where the C library has no locale built for
/// them and would answer English.
std::vector<std::string> user_language_tags();

/// Whether the language is written from right to left.
bool is_right_to_left(const DesktopTexts& texts);

/// `text` with the product's name in its place.
std::string with_product(std::string_view text);

}  // namespace tessaron::desktop
