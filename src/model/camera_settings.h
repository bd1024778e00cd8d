#pragma once

#include "json/record.h"

/// The venue's cameras as the front end configures them: where pictures come from and which cameras there
/// are. Secrets never live here; each device keeps its own. A value that does not read takes its default.
namespace tessaron {

struct CameraProvider {
  RECORD(CameraProvider,
         "An entry of `cameras.providers`: one source of cameras. One without an id is skipped.");
  FIELD(std::optional<std::string>, id, lenient, omit_absent);
  FIELD(std::optional<std::string>, type, lenient, omit_absent, "unifi or rtsp; another has no adapter.");
  FIELD(std::optional<std::string>, name, lenient, omit_absent);
  FIELD(std::optional<std::string>, host, lenient, omit_absent, "The console's host or address.");
  FIELD(std::optional<bool>, insecure_tls, lenient, omit_absent,
        "Accept a self-signed certificate; on unless false.");
  FIELD(std::optional<json::Map<std::string>>, settings, lenient, omit_absent,
        "The adapter's other fields, none of them secret.");
};

struct CameraEntry {
  RECORD(CameraEntry,
         "An entry of `cameras.registry`: one camera of the venue. One without an id is skipped.");
  FIELD(std::optional<std::string>, id, lenient, omit_absent,
        "Names the camera everywhere: frames, streams, the floor plan.");
  FIELD(std::optional<std::string>, provider_id, lenient, omit_absent);
  FIELD(std::optional<std::string>, external_id, lenient, omit_absent,
        "The provider's own id of the camera.");
  FIELD(std::optional<std::string>, name, lenient, omit_absent);
  FIELD(std::optional<std::string>, quality, lenient, omit_absent, "low or high; high unless it says.");
  FIELD(std::optional<std::string>, area, lenient, omit_absent, "A room, say; compared trimmed.");
};

}  // namespace tessaron
