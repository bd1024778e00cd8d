/*
 * Lists HID devices and turns the raw reports of a scale into weight readings. open_hid_scale
 * yields a function that owns the device and gives one report per call; follow_scale calls it on
 * the reader's thread, decodes each report and passes on what is new or due. A read error is
 * reported once and ends the loop.
 */
#include "hardware/scale.h"

#include <hidapi.h>

#include <algorithm>

#include "base/money.h"
#include "base/scope_exit.h"
#include "base/text.h"

namespace tessaron::hardware {
namespace {

constexpr u16 scale_usage_page = 0x8D;
constexpr u8 weight_report_id = 3;
constexpr std::size_t weight_fields = 5;
constexpr int read_wait_ms = 100;
constexpr Timeout shortest_heartbeat{50};

std::optional<std::string> utf8(const wchar_t* wide) {
  if (!wide || !*wide) return std::nullopt;
  std::string text;
  for (; *wide; ++wide) append_utf8(text, static_cast<char32_t>(*wide));
  return text;
}

std::string last_error(hid_device* device) {
  return utf8(hid_error(device)).value_or("unknown error");
}

/// Held around what touches hidapi's process-wide error text.
std::mutex hid_mutex;

Result<> start_hid() {
  if (hid_init() != 0) return failed("could not open the HID subsystem: {}", last_error(nullptr));
  return {};
}

// The code is used as the enum's value, so the enumerators must stand in the order of the codes
// that scales send; codes past the named ones become Unknown.
template <class E>
E by_code(u8 code) {
  return code < json::wire_names<E>.size() ? static_cast<E>(code) : E::Unknown;
}

/// weight × 10^exponent in thousandths, rounded half up and saturating.
i64 thousandths(i64 weight, int exponent) {
  i64 scale = 1;
  for (int step = 0; step < std::abs(exponent + 3); ++step)
    scale = checked_mul(scale, 10).value_or(std::numeric_limits<i64>::max());
  // The scale is 10 to the distance of the exponent from -3. Weight 1234 with exponent -2 gives
  // 1234 × 10 = 12340; 12345 with exponent -4 gives 12345 / 10, rounded to 1235.
  return exponent >= -3 ? checked_mul(weight, scale).value_or(std::numeric_limits<i64>::max())
                        : *mul_div_round(weight, 1, scale);
}

void follow_scale(ScaleReports& next_report, const ScaleOptions& options, const std::stop_token& stop) {
  std::optional<std::tuple<ScaleStatus, ScaleUnit, i64>> last;
  auto last_sent = std::chrono::steady_clock::now();
  while (!stop.stop_requested()) {
    const auto report = next_report();
    if (!report)
      return options.on_error({options.path, "the scale stopped answering: " + report.error().message});
    const auto reading = decode_scale_report(options.path, *report);
    // An empty report, from a read that timed out, is skipped here too, which brings the loop back
    // to its stop check.
    if (!reading) continue;

    const std::tuple shown(reading->status, reading->unit, reading->value_milli);
    const auto now = std::chrono::steady_clock::now();
    // The first reading always goes out, as an empty last equals nothing. The raw bytes take no
    // part in the comparison, and a heartbeat below 50 ms counts as 50.
    if (shown == last &&
        std::chrono::floor<Timeout>(now - last_sent) < std::max(options.heartbeat, shortest_heartbeat))
      continue;
    last = shown;
    last_sent = now;
    options.on_reading(*reading);
  }
}

}  // namespace

Result<std::vector<HidScaleInfo>> list_hid_scale_infos() {
  const std::scoped_lock lock(hid_mutex);
  TRY(start_hid());
  hid_device_info* devices = hid_enumerate(0, 0);
  const ScopeExit release([&] { hid_free_enumeration(devices); });

  std::vector<HidScaleInfo> infos;
  for (const hid_device_info* device = devices; device; device = device->next) {
    infos.push_back({device->path ? device->path : "", device->vendor_id, device->product_id,
                     utf8(device->manufacturer_string), utf8(device->product_string),
                     utf8(device->serial_number), device->usage_page == scale_usage_page});
  }
  std::ranges::stable_sort(infos, {},
                           [](const HidScaleInfo& info) { return std::pair(!info.likely, info.path); });
  const auto repeated = std::ranges::unique(infos, {}, &HidScaleInfo::path);
  infos.erase(repeated.begin(), repeated.end());
  return infos;
}

std::optional<ScaleReadingEvent> decode_scale_report(const std::string& path, const Bytes& report) {
  // A report is exactly five fields, or an id and then at least five. Five bytes that begin with 3
  // are therefore read as fields, with 3 as the status.
  const bool has_report_id = report.size() > weight_fields && report.front() == weight_report_id;
  if (!has_report_id && report.size() != weight_fields) return std::nullopt;
  const auto fields = std::span(report).subspan(has_report_id ? 1 : 0);

  const auto status = by_code<ScaleStatus>(fields[0]);
  const bool weighs = status == ScaleStatus::Stable || status == ScaleStatus::Motion;
  // The weight is little-endian and the exponent signed: exponent byte FE and weight bytes D2 04
  // mean -2 and 1234, which make 12340.
  const i64 value_milli =
      weighs ? thousandths(fields[3] | fields[4] << 8, static_cast<signed char>(fields[2])) : 0;
  return ScaleReadingEvent{path, status, by_code<ScaleUnit>(fields[1]), value_milli, report};
}

Result<ScaleReports> open_hid_scale(const std::string& path) {
  const std::scoped_lock lock(hid_mutex);
  TRY(start_hid());
  // c_str() would end at an embedded NUL, and another path would be opened.
  if (const auto nul = path.find('\0'); nul != path.npos)
    return failed("nul byte found in provided data at position: {}", nul);
  std::unique_ptr<hid_device, decltype(&hid_close)> device(hid_open_path(path.c_str()), hid_close);
  if (!device) return failed("could not open {}: {}", path, last_error(nullptr));

  // Reads run without hid_mutex, so a scale waiting for its report holds up neither listing nor
  // opening.
  return [device = std::move(device)]() -> Result<Bytes> {
    Bytes report(64);
    const int size = hid_read_timeout(device.get(), report.data(), report.size(), read_wait_ms);
    if (size < 0) return failed(last_error(device.get()));
    report.resize(static_cast<std::size_t>(size));
    return report;
  };
}

Result<> Scales::open(ScaleOptions options) {
  return readers_.attach(options.path, [&]() -> Result<Readers::Loop> {
    auto reports = TRY(open_device_(options.path));
    return [options, reports = std::move(reports)](std::stop_token stop) mutable {
      follow_scale(reports, options, stop);
    };
  });
}

}  // namespace tessaron::hardware
