/*
 * Lists the CUPS queues and streams documents to one of them. Both print functions go through
 * `submit`, which looks the queue up, creates a job, sends the content as its single document and
 * closes it. CUPS_HTTP_DEFAULT stands for CUPS's shared default connection, so the create, start,
 * write and finish calls must follow one another in that order.
 */
#include "platform/spooler.h"

#include <cups/cups.h>

#include <span>

#include "base/log.h"
#include "base/scope_exit.h"

namespace tessaron::platform {
namespace {

/// The spooler's queues, held for as long as this lives.
class Queues {
 public:
  Queues() : count_(cupsGetDests2(CUPS_HTTP_DEFAULT, &queues_)) {}
  Queues(const Queues&) = delete;
  Queues& operator=(const Queues&) = delete;
  ~Queues() { cupsFreeDests(count_, queues_); }

  std::span<const cups_dest_t> all() const { return {queues_, static_cast<std::size_t>(count_)}; }

  /// With no name, the default queue.
  const cups_dest_t* find(const char* name) const { return cupsGetDest(name, nullptr, count_, queues_); }

 private:
  // Must stay declared before `count_`: members are initialised in this order, and the call that
  // sets `count_` also stores the list here. The other way round, the nullptr would overwrite that
  // pointer.
  cups_dest_t* queues_ = nullptr;
  int count_;
};

// CUPS gives null for an option the queue doesn't have, which becomes an empty string here.
std::string option_of(const cups_dest_t& queue, const char* name) {
  const char* value = cupsGetOption(name, queue.num_options, queue.options);
  return value ? value : "";
}

struct Job {
  std::string title;
  const char* format;
  std::string_view content;
  std::optional<std::string> media;
};

Result<> submit(const std::optional<std::string>& queue_name, const Job& job) {
  // `queue` points into this list, so the list has to outlive every use of it below.
  const Queues queues;
  const cups_dest_t* queue = queues.find(queue_name ? queue_name->c_str() : nullptr);
  if (!queue)
    return queue_name ? failed("the system knows no printer named '{}'", *queue_name)
                      : failed("the system has no default printer");
  // Reads the last CUPS error when it is called, so call it before any further CUPS request.
  const auto refused = [&] {
    return failed("the spooler refused the job for '{}': {}", queue->name, cupsLastErrorString());
  };

  cups_option_t* options = nullptr;
  // cupsAddOption returns the new number of options, so this is 1 with a medium and 0 without,
  // when `options` stays null.
  const int option_count = job.media ? cupsAddOption(CUPS_MEDIA, job.media->c_str(), 0, &options) : 0;
  const ScopeExit free_options([&] { cupsFreeOptions(option_count, options); });
  const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, queue->name, job.title.c_str(), option_count, options);
  if (id == 0) return refused();

  const bool sent =
      cupsStartDocument(CUPS_HTTP_DEFAULT, queue->name, id, job.title.c_str(), job.format, 1) ==
          HTTP_STATUS_CONTINUE &&
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.content.data(), job.content.size()) == HTTP_STATUS_CONTINUE;
  // The document is finished even if sending failed, since that ends the request that was begun.
  // Statuses up to IPP_STATUS_OK_CONFLICTING are the successful ones.
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue->name) <= IPP_STATUS_OK_CONFLICTING && sent) return {};
  // The message is taken before the cancel, which is a request of its own and would replace the
  // last error.
  const auto failure = refused();
  cupsCancelJob(queue->name, id);
  return failure;
}

}  // namespace

std::vector<SystemPrinterInfo> list_os_printers() {
  const Queues queues;
  std::vector<SystemPrinterInfo> printers;
  for (const cups_dest_t& queue : queues.all()) {
    // An instance is a saved set of options for a queue that is listed already.
    if (queue.instance) continue;
    printers.push_back({queue.name, option_of(queue, "printer-make-and-model"),
                        option_of(queue, "device-uri"), queue.is_default != 0});
  }
  return printers;
}

Result<> print_raw_to_os_printer(const std::string& name, std::string_view bytes) {
  TRY(submit(name, {.title = "POS Receipt", .format = CUPS_FORMAT_RAW, .content = bytes}));
  log::info("Raw print to '{}': {} bytes sent successfully", name, bytes.size());
  return {};
}

Result<> print_pdf(const std::optional<std::string>& queue, std::string_view pdf, const std::string& title,
                   const std::optional<std::string>& media) {
  return submit(queue, {.title = title, .format = CUPS_FORMAT_PDF, .content = pdf, .media = media});
}

}  // namespace tessaron::platform
