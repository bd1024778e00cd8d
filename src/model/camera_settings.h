#pragma once

#include "json/record.h"

/// The venue's camera sources and cameras, as `cameras.providers` and `cameras.registry` list them. Every
/// device receives them; what a source needs to let a device in (a console's key, a camera's password) is
/// never here but in each device's own secret store.
namespace tessaron {

enum class CameraQuality { Low, High };
WIRE_NAMES(CameraQuality, "low", "high");

struct CameraProvider {
  RECORD(
      CameraProvider,
      "An entry of `cameras.providers`: a console that lists cameras, or one camera by its stream address. "
      "A value that does not read takes its default; one without an id is skipped.");
  FIELD(std::optional<std::string>, id, lenient, omit_absent, "`cp_` and a time and four random characters.");
  FIELD(std::optional<std::string>, type, lenient, omit_absent,
        "\"unifi\" or \"rtsp\"; any other is kept and shown as a kind this build does not have.");
  FIELD(std::optional<std::string>, name, lenient, omit_absent);
  FIELD(std::optional<std::string>, host, lenient, omit_absent, "A console's host or IP.");
  FIELD(std::optional<bool>, insecure_tls, lenient, omit_absent,
        "Accept a self-signed certificate; on unless it says false.");
  FIELD(std::optional<json::Map<std::string>>, settings, lenient, omit_absent,
        "The kind's other fields, none of them secret: a stream address without its user information, the "
        "user name, a snapshot address.");
};

struct CameraEntry {
  RECORD(CameraEntry,
         "An entry of `cameras.registry`: one camera of the venue, named by its id everywhere else (its "
         "pictures, its stream, its place on the floor).");
  FIELD(std::optional<std::string>, id, lenient, omit_absent,
        "`cam_` and a time and four random characters.");
  FIELD(std::optional<std::string>, provider_id, lenient, omit_absent);
  FIELD(std::optional<std::string>, external_id, lenient, omit_absent, "The source's own id of the camera.");
  FIELD(std::optional<std::string>, name, lenient, omit_absent);
  FIELD(std::optional<CameraQuality>, quality, lenient, omit_absent, "high unless it says.");
  FIELD(std::optional<std::string>, area, lenient, omit_absent,
        "A room or part of the venue, compared trimmed.");
};

}  // namespace tessaron
