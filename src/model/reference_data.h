#pragma once

#include "json/record.h"

/// The data outside the log, as GET /v1/reference carries it to the other devices.
namespace tessaron {

struct MenuCacheRow {
  RECORD(MenuCacheRow);
  FIELD(std::string, brand);
  FIELD(std::string, etag);
  FIELD(std::string, payload, "The catalog document, as JSON text.");
  FIELD(std::string, fetched_at);
};

/// A setting's key and its stored text.
using VenueConfigRow = std::pair<std::string, std::string>;

/// A row of `venue_config`, which the reference data carries as a `VenueConfigRow`.
struct VenueSetting {
  RECORD(VenueSetting);
  FIELD(std::string, key);
  FIELD(std::string, value, "The setting's stored text.");
};

struct StaffRow {
  RECORD(StaffRow);
  FIELD(std::string, id);
  FIELD(std::string, name);
  // Text: a role is one of the venue's own, which its settings name.
  FIELD(std::string, role);
  FIELD(std::optional<std::string>, pin_hash, secret, "Sent to terminals only.");
  FIELD(bool, active);
  // Text, as the registry holds it: a row is copied as it stands, and its view reads any word.
  FIELD(std::string, source);
  FIELD(std::optional<std::string>, avatar_url, optional_tail);
};

struct DeviceRegistryRow {
  RECORD(DeviceRegistryRow);
  FIELD(std::string, id);
  FIELD(std::string, name);
  // Text, not a DeviceRole: the registry keeps the roles of newer builds too.
  FIELD(std::string, role);
  FIELD(std::optional<std::string>, lan_token_hash, secret,
        "Sent to terminals only, which may become the master.");
  FIELD(bool, active);
  FIELD(std::optional<std::string>, last_seen_at);
  FIELD(std::optional<std::string>, app_version);
  FIELD(std::optional<std::string>, platform, optional_tail);
  // A promoted terminal answers an assistant only as the person it was connected for.
  FIELD(std::optional<std::string>, actor_staff_id, secret, optional_tail,
        "Whom an assistant acts as. Sent to terminals only, which may become the master.");
};

struct ImageCacheRow {
  RECORD(ImageCacheRow, optional_tail);
  FIELD(std::string, url);
  FIELD(std::string, content_type);
  FIELD(std::string, base64);
  FIELD(std::string, fetched_at);
  FIELD(std::optional<std::string>, thumb_base64);
  FIELD(std::optional<std::string>, thumb_content_type);
};

struct ReferenceData {
  RECORD(ReferenceData);
  FIELD(std::vector<MenuCacheRow>, catalog_cache);
  FIELD(std::vector<VenueConfigRow>, venue_config);
  FIELD(std::vector<StaffRow>, staff);
  FIELD(std::vector<DeviceRegistryRow>, devices, defaulted);
  FIELD(std::vector<ImageCacheRow>, images, defaulted);
};

}  // namespace tessaron
