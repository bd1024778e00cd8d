/*
 * Composes a plain-text account of a reset and writes it next to the backup it belongs to. The
 * figures come from the report that the caller fills in, and nothing here reads the database, so
 * they have to be gathered before the data is gone. Each block ends with its own line feed and the
 * blocks are joined with another, which puts a blank line between them.
 */
#include "storage/reset_report.h"

#include "base/log.h"
#include "base/text.h"
#include "base/version.h"
#include "storage/backups.h"

namespace tessaron::storage {
namespace {

std::string heading(const ResetReport& report) {
  // The new epoch is worked out and not read back: a database at epoch 3 is reported as "3 → 4".
  return fmt::format(
      "TESSARON RESET REPORT\n"
      "Action:      {}\n"
      "Performed:   {} by staff {}\n"
      "App version: {}\n"
      "Database:    {} (epoch {} → {})\n",
      report.action, report.performed_at, report.staff_id, app_version(), report.stats.db_file,
      report.stats.epoch, report.stats.epoch + 1);
}

std::string what_was_deleted(const DatabaseStats& stats) {
  // A range needs both ends; if either date is absent, the sentence says that none were recorded.
  const auto dates =
      stats.first_business_date && stats.last_business_date
          ? fmt::format("Business dates {} … {}.", *stats.first_business_date, *stats.last_business_date)
          : "No business dates recorded.";
  const auto& counts = stats.counts;
  return fmt::format(
      "WHAT WAS DELETED\n{} event(s), {} order(s), {} tender(s), {} register session(s).\n{}\n",
      counts.events, counts.orders, counts.tenders, counts.register_sessions, dates);
}

std::string what_was_unfinished(const Outstanding& work) {
  if (!work.unfinished.any()) return "UNFINISHED AT THE TIME\nNothing — the venue was settled and closed.\n";

  std::string text = "UNFINISHED AT THE TIME — this is what the reason below was given for\n";
  // Kinds of work with a count of zero get no line, so two open orders and nothing else give the
  // single line "• 2 check(s) still open".
  const auto add = [&](i64 count, std::string_view what) {
    if (count > 0) text += fmt::format("• {} {}\n", count, what);
  };
  // The dates are joined even when the count is zero; `add` then drops the text.
  add(work.unfinished.pending_closes,
      "day-end close(s) never accepted by the backoffice: " + join(work.pending_close_dates, ", "));
  add(work.unfinished.pending_offline_commands, "order(s) taken offline and never replayed to the master");
  add(work.unfinished.open_orders, "check(s) still open");
  add(work.unfinished.open_register_sessions, "register session(s) never counted");
  return text;
}

std::string reset_report_text(const ResetReport& report) {
  const std::string blocks[] = {
      heading(report),
      what_was_deleted(report.stats),
      what_was_unfinished(report.outstanding),
      fmt::format("REASON GIVEN\n{}\n", non_blank(report.reason).value_or("(none required)")),
      ("The backup taken immediately before this reset sits beside this file.\n"
       "Restore it from Settings → Data & storage, or replace the database file by hand.\n"),
  };
  return join(blocks, "\n");
}

}  // namespace

std::optional<std::string> write_reset_report(const BackupFile& backup, const ResetReport& report) {
  // The path is derived from the backup's, so `backup.path` has to be filled in; a backup read
  // from its name alone has it empty.
  const auto file = report_beside(backup.path).string();
  const auto written = write_file_atomically(file, reset_report_text(report));
  if (written) return file;
  log::warn("could not write the reset report to {}: {}", file, written.error().message);
  return std::nullopt;
}

}  // namespace tessaron::storage
