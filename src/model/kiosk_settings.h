#pragma once

#include "json/record.h"
#include "model/sale.h"

/// The kiosk's settings. Ids are unique only within a brand, so items and categories go by `brand/id`.
namespace tessaron {

/// Texts by language code.
using LanguageTexts = json::Map<std::string>;

/// Where a kiosk order is paid.
enum class KioskPayment { Counter, Kiosk };
WIRE_NAMES(KioskPayment, "counter", "kiosk");

/// Two sizes, both large enough for a finger; never a free one.
enum class KioskTileSize { Large, Compact };
WIRE_NAMES(KioskTileSize, "large", "compact");

enum class KioskSuggestionTiming { Checkout, AfterAdd };
WIRE_NAMES(KioskSuggestionTiming, "checkout", "after_add");

enum class KioskScreensaverMode { Skin, Still, Off };
WIRE_NAMES(KioskScreensaverMode, "skin", "still", "off");

enum class KioskScreensaverOverlay { Skin, Full, Minimal };
WIRE_NAMES(KioskScreensaverOverlay, "skin", "full", "minimal");

struct KioskHidden {
  RECORD(KioskHidden);
  FIELD(std::vector<std::string>, categories, "`brand/sectionId` of a category at any depth.");
  FIELD(std::vector<std::string>, items, "`brand/itemId`.");
};

struct KioskHours {
  RECORD(KioskHours, "One opening range of the kiosk's week, in minutes of the day.");
  FIELD(u8, day, "0 for Monday to 6 for Sunday.");
  FIELD(u16, open_minute);
  FIELD(u16, close_minute, "Before the opening, it lies past midnight.");
};

struct KioskSuggestion {
  RECORD(KioskSuggestion, "When the cart holds something from a category, offer these items.");
  FIELD(std::optional<std::string>, when_category, "A top category or `collection:id`; null for any cart.");
  FIELD(std::vector<std::string>, offer);
  FIELD(KioskSuggestionTiming, timing, defaulted);
  FIELD(LanguageTexts, title, defaulted);
};

struct KioskCollection {
  RECORD(KioskCollection);
  FIELD(std::string, id);
  FIELD(LanguageTexts, title);
  FIELD(std::vector<std::string>, items);
};

struct KioskIdleWarning {
  RECORD(KioskIdleWarning);
  FIELD(bool, enabled);
  FIELD(u32, seconds, "How long before an idle cart is cleared the countdown starts.");
};

struct KioskDisplayScale {
  RECORD(KioskDisplayScale);
  FIELD(u32, percent);
  FIELD(json::Map<u32>, devices, "The percent of each kiosk that has its own.");
};

struct KioskScreensaverSettings {
  RECORD(KioskScreensaverSettings);
  FIELD(KioskScreensaverMode, mode);
  FIELD(KioskScreensaverOverlay, overlay);
  FIELD(std::optional<u32>, image_seconds, "Null for each image's own duration in the skin.");
};

struct KioskConfig {
  RECORD(KioskConfig, "Settings → Kiosk, as the venue stored it and the core reads it");
  FIELD(bool, enabled, "While off, kiosks stay paired but their commands are refused.");
  FIELD(KioskPayment, payment, "Where a kiosk order is paid.");
  FIELD(std::vector<OrderKind>, order_types, "What a kiosk may open; never a delivery.");
  FIELD(bool, send_at_confirm, "Send an order to the kitchen before it is paid at the counter.");
  FIELD(i64, max_open_unpaid, "The cap on one kiosk's open orders without a tender.");
  FIELD(i64, idle_seconds, "After this long without a touch, an unconfirmed cart is cleared.");
  FIELD(KioskIdleWarning, idle_warning);
  FIELD(LanguageTexts, attract_text, "The idle screen's line.");
  FIELD(std::vector<KioskHours>, hours, "The kiosk's own week; empty for always open.");
  FIELD(KioskHidden, hidden, "What the kiosk does not offer. A category hides everything under it.");
  FIELD(std::vector<std::string>, featured, "The items of the first row, at most eight.");
  FIELD(std::vector<KioskSuggestion>, suggestions, "Each is offered at most once per timing and guest.");
  FIELD(std::vector<KioskCollection>, collections,
        "Collections of catalog items, shown before the sections.");
  FIELD(bool, collections_only);
  FIELD(KioskDisplayScale, display_scale, "How large the kiosk screen draws.");
  FIELD(KioskScreensaverSettings, screensaver, "The venue's overrides of the skin's playback.");
  FIELD(std::optional<std::string>, idle_image, "A gallery image behind the idle screen.");
  FIELD(KioskTileSize, tile_size, "How large the guest's tiles are.");
  FIELD(std::optional<std::string>, first_language, "Null for the catalog's base language.");
};

}  // namespace tessaron
