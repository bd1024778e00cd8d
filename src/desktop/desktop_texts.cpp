#include "desktop/desktop_texts.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <utility>

#include "model/window.h"

namespace tessaron::desktop {
namespace {

/// The older or other codes of a language that the locales may still give.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> other_spellings{{
    {"nb", "no"},
    {"nn", "no"},
    {"iw", "he"},
    {"in", "id"},
}};

const DesktopTexts* texts_of(std::string_view locale) {
  // "de_AT.UTF-8@euro" is German.
  auto code = locale.substr(0, locale.find_first_of("_.@"));
  for (const auto& [other, own] : other_spellings)
    if (code == other) code = own;
  const auto texts = desktop_texts();
  const auto found = std::ranges::find(texts, code, &DesktopTexts::language);
  return found == texts.end() ? nullptr : &*found;
}

}  // namespace

const DesktopTexts& user_texts() {
  for (const char* const* locale = g_get_language_names(); *locale != nullptr; ++locale)
    if (const auto* texts = texts_of(*locale)) return *texts;
  return *texts_of("en");
}

std::vector<std::string> user_language_tags() {
  std::vector<std::string> tags;
  for (const char* const* locale = g_get_language_names(); *locale != nullptr; ++locale) {
    const std::string_view name(*locale);
    // Each name comes with and without its codeset and modifier too; "C" is no language.
    if (name.empty() || name == "C" || name == "POSIX" || name.find_first_of(".@") != std::string_view::npos)
      continue;
    std::string tag(name);
    std::ranges::replace(tag, '_', '-');
    if (std::ranges::find(tags, tag) == tags.end()) tags.push_back(std::move(tag));
  }
  return tags;
}

bool is_right_to_left(const DesktopTexts& texts) {
  return texts.language == "ar" || texts.language == "he";
}

std::string with_product(std::string_view text) {
  constexpr std::string_view placeholder = "{{product}}";
  std::string out(text);
  if (const auto at = out.find(placeholder); at != std::string::npos)
    out.replace(at, placeholder.size(), product_name);
  return out;
}

}  // namespace tessaron::desktop
