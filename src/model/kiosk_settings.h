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

/// Where an installed skin came from.
enum class KioskSkinSource { Venue, Served };
WIRE_NAMES(KioskSkinSource, "venue", "served");

/// A file or a film of an installed skin, whose bytes lie in the kiosk film store under their digest.
struct KioskSkinFile {
  RECORD(KioskSkinFile);
  FIELD(std::string, path, "Its path in the package.");
  FIELD(std::string, sha, "The SHA-256 of its bytes, its name in the film store.");
  FIELD(std::string, content_type);
  FIELD(u64, bytes);
};

/// One skin of `kiosk.skins`. Each fact is optional only so that an entry which lacks one, or holds one that
/// does not read, is left out by its reader instead of failing the whole list.
struct InstalledKioskSkin {
  RECORD(InstalledKioskSkin, "A kiosk skin installed in the venue.");
  FIELD(std::optional<std::string>, hash, lenient, "The package's SHA-256.");
  FIELD(std::optional<json::Value>, manifest,
        "The package's `skin.json`, which the front end checks as it reads.");
  FIELD(std::optional<std::vector<KioskSkinFile>>, files, lenient);
  FIELD(std::optional<std::vector<KioskSkinFile>>, media, lenient, "The films.");
  FIELD(std::optional<u64>, bytes, lenient, "The package's size.");
  FIELD(std::optional<std::string>, installed_at, lenient);
  FIELD(std::optional<std::string>, installed_by, lenient, "Null for a skin that a back office served.");
  FIELD(std::optional<KioskSkinSource>, source, lenient);
};

/// Minutes of the venue's day; an end before the start lies past midnight.
struct KioskSkinHours {
  RECORD(KioskSkinHours);
  FIELD(u16, start);
  FIELD(u16, end);
};

/// One rule of `kiosk.skinSchedule`, whose reader passes over a rule that lacks its id, name or skin. What
/// limits when a rule applies is not lenient: were it left out, the rule would apply more widely than it
/// says.
struct KioskSkinRule {
  RECORD(KioskSkinRule, "A rule that wears a skin on given days and hours.");
  FIELD(std::optional<std::string>, id, lenient);
  FIELD(std::optional<std::string>, name, lenient);
  FIELD(std::optional<std::string>, skin, lenient, "A skin's hash; null for the built-in one.");
  FIELD(std::optional<std::string>, from,
        "`YYYY-MM-DD` once or `MM-DD` every year, with `to`; null for any day.");
  FIELD(std::optional<std::string>, to);
  FIELD(std::optional<std::vector<u8>>, weekdays, "0 for Monday to 6 for Sunday; empty for every day.");
  FIELD(std::optional<KioskSkinHours>, hours, "Null for the whole day.");
};

enum class KioskSkinServedState { Worn, Refused };
WIRE_NAMES(KioskSkinServedState, "worn", "refused");

/// What stopped a served skin: `reason` names the text, and the record's other keys are its variables.
struct KioskSkinRefusal {
  RECORD(KioskSkinRefusal);
  FIELD(std::string, reason);
};

struct KioskSkinServed {
  RECORD(KioskSkinServed, "The skin that a back office serves, and whether it was worn.");
  FIELD(std::string, sha256, "The package's SHA-256, as the back office named it.");
  FIELD(std::string, url);
  FIELD(KioskSkinServedState, state);
  FIELD(std::vector<KioskSkinRefusal>, refusals);
  FIELD(std::string, own, "The hash of the venue's own everyday skin, worn again once none is served.");
  FIELD(std::string, at);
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
