/*
 * Pulls reference data and snapshots from the master into documents spooled in the store's own
 * directory, then has the store apply them. The refresh and the resync share one pull, which
 * checks the reference data before anyone applies it, and the rewind check compares event ids at
 * the cursor.
 */
#include "lan/replica/catch_up.h"

#include "lan/replica/bulk_copy.h"

namespace tessaron::lan {
namespace {

using Download = Result<std::unique_ptr<SpooledDocument>>;

Download download(MasterClient& client, const ReplicaStore& store, std::string_view path) {
  return SpooledDocument::receive(
      store.directory(), [&](SpooledDocument::Sink sink) { return client.download(path, std::move(sink)); },
      client.abort_token());
}

Download pull_reference_data(MasterClient& client, const ReplicaStore& store) {
  auto reference = TRY(download(client, store, "/v1/reference"));
  TRY(require_reference_data(*reference));
  return reference;
}

}  // namespace

bool refresh_reference_data(MasterClient& client, ReplicaStore& store, std::string_view occasion) {
  const auto reference = pull_reference_data(client, store);
  if (!reference) {
    log::warn("{} failed: {}", occasion, reference.error().describe());
    return false;
  }
  const auto applied = store.apply_reference_data(**reference);
  if (!applied) log::warn("{} not applied: {}", occasion, applied.error().describe());
  return applied.has_value();
}

Result<> resync_from_snapshot(MasterClient& client, ReplicaStore& store, ReplicaStore::OwnLog own_log) {
  // The tables that have come are loaded while the rest comes; without the reference data, none of them is
  // kept.
  std::unique_ptr<SpooledDocument> reference;
  // The last callback fills `reference`, and its failure goes back into `apply_snapshot`; the
  // dereference below relies on a successful return meaning that it ran.
  TRY(store.apply_snapshot(
      [&](SpooledDocument::ListArrived arrived) {
        return SpooledDocument::receive(
            store.directory(),
            [&](SpooledDocument::Sink sink) { return client.download("/v1/snapshot", std::move(sink)); },
            client.abort_token(), arrived);
      },
      own_log,
      [&]() -> Result<> {
        reference = TRY(pull_reference_data(client, store));
        return {};
      }));
  return store.apply_reference_data(*reference);
}

Result<bool> master_was_rewound(MasterClient& client, ReplicaStore& store, std::optional<i64> master_seq) {
  const auto cursor = store.cursor();
  // A hello at 90 against a cursor at 100 settles it without a request. An equal or higher number
  // proves nothing, so the ids are compared.
  if (master_seq && *master_seq < cursor.seq) return true;

  const auto ours = TRY(store.event_id_at(cursor));
  if (!ours) return false;
  // A master with no event at that place also gives no id, so only two differing ids count as a
  // rewind here.
  const auto theirs = client.fetch_event_id(cursor).value_or(std::nullopt);
  return theirs && theirs != ours;
}

}  // namespace tessaron::lan
