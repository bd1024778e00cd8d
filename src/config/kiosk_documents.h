#pragma once

#include "model/kiosk_settings.h"

/// The kiosk's JSON settings. Each parser keeps what it can use and passes over the rest in silence.
namespace tessaron::config {

/// The first `most` distinct `brand/id` keys of an array.
std::vector<std::string> parse_key_list(const json::Value& list, std::size_t most = SIZE_MAX);

/// The texts of an object that are not blank, as they are stored.
LanguageTexts parse_language_texts(const json::Value& texts);

KioskHidden parse_kiosk_hidden(const json::Value& document);
std::vector<KioskHours> parse_kiosk_hours(const json::Value& document);
std::vector<KioskSuggestion> parse_kiosk_suggestions(const json::Value& document);
std::vector<KioskCollection> parse_kiosk_collections(const json::Value& document);
KioskIdleWarning parse_kiosk_idle_warning(const json::Value& document);
KioskDisplayScale parse_kiosk_display_scale(const json::Value& document);
KioskScreensaverSettings parse_kiosk_screensaver(const json::Value& document);

}  // namespace tessaron::config
