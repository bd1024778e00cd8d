// The snapshot and the reference data, streamed from a read-only connection while the till goes on.

#include "lan/master/copies.h"
#include "lan/master/route.h"

namespace tessaron::lan {
namespace {

// A threshold, not an exact size: a chunk goes out whole with the piece that filled it, so 65,500
// bytes plus a piece of 100 are written as 65,600.
constexpr std::size_t chunk_bytes = 64 * 1024;

/// While a read is open the write-ahead log can only grow, so a device may not draw one out for ever.
constexpr std::chrono::minutes longest_copy{30};

using Copy = std::function<Result<>(db::Connection&, TextSink)>;

// Gathers the copy's small pieces into larger writes. The deadline is looked at only when a chunk
// is full, just before it is written, so a copy that stays under one chunk never meets it.
Result<> send_in_chunks(db::Connection& db, const Copy& copy, net::BodyStream& body) {
  const auto deadline = std::chrono::steady_clock::now() + longest_copy;
  std::string chunk;
  TRY(copy(db, [&](std::string_view text) -> Result<> {
    chunk += text;
    if (chunk.size() < chunk_bytes) return {};
    if (std::chrono::steady_clock::now() > deadline) return failed("the device reads too slowly");
    TRY(body.write(chunk));
    chunk.clear();
    return {};
  }));
  // The rest, below the threshold; a small copy goes out here in one write.
  return body.write(chunk);
}

// The 200 is settled before `copy` runs, so a failure in it can only end the body and be logged.
// `engine` and the text behind `operation` are not copied and must outlive the response.
net::Response streamed(engine::Engine& engine, std::string_view operation, Copy copy) {
  auto response = net::Response::json(200, "");
  response.stream = [&engine, operation, copy = std::move(copy)](net::BodyStream& body) {
    auto sent = engine.readers().read([&](db::Connection& db) { return send_in_chunks(db, copy, body); });
    if (!sent) log::error("{} failed: {}", operation, sent.error().describe());
    return sent;
  };
  return response;
}

Answered<> get_snapshot(const Exchange& exchange) {
  auto& engine = exchange.hub.engine;
  // A read of its own ahead of the stream, so that an unreadable table still gets an error status.
  TRY(or_internal_error("snapshot", engine.readers().read(check_snapshot_tables)));
  return streamed(
      engine, "snapshot",
      [&engine, epoch = engine.epoch(), role = exchange.role()](db::Connection& db, TextSink write) {
        return write_snapshot(db, epoch, role, write, &engine.readers());
      });
}

Answered<> get_reference(const Exchange& exchange) {
  auto& engine = exchange.hub.engine;
  const auto read_data = [&](db::Connection& db) { return reference_data_for_role(db, exchange.role()); };
  // All but the images is read and held here, where a failure can still change the status; the
  // images are read during the stream.
  auto data = TRY(or_internal_error("reference", engine.readers().read(read_data)));
  return streamed(engine, "reference", [data = std::move(data)](db::Connection& db, TextSink write) {
    return write_reference_data(db, data, write);
  });
}

}  // namespace

Routes copy_routes() {
  return {
      {"GET", "/v1/snapshot", get_snapshot},
      {"GET", "/v1/reference", get_reference},
  };
}

}  // namespace tessaron::lan
