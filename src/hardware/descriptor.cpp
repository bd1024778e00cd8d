/*
 * Puts time limits on a non-blocking descriptor by waiting in poll before each transfer. Running
 * out of time fails a write but gives a read an empty result.
 */
#include "hardware/descriptor.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/files.h"

namespace tessaron::hardware {
namespace {

bool await(int descriptor, short event, Timeout timeout) {
  pollfd watched{descriptor, event, 0};
  // Errors and hang-ups also make poll return more than 0; the read or write that follows then
  // reports them.
  return TEMP_FAILURE_RETRY(::poll(&watched, 1, static_cast<int>(timeout.count()))) > 0;
}

bool should_retry() {
  return errno == EAGAIN || errno == EINTR;
}

}  // namespace

Descriptor::~Descriptor() {
  if (number_ >= 0) ::close(number_);
}

Result<> Descriptor::await_writable(Timeout timeout) const {
  if (!await(number_, POLLOUT, timeout)) return system_failure(ETIMEDOUT);
  return {};
}

Result<> Descriptor::write_all(std::string_view bytes, Timeout timeout) const {
  // The timeout covers each wait, not the whole call, so a slow but steady receiver can take
  // longer.
  while (!bytes.empty()) {
    TRY(await_writable(timeout));
    // A plain write to a socket that the printer has closed would raise SIGPIPE.
    auto written = ::send(number_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Ports are not sockets, so send fails with ENOTSOCK and write takes over.
    if (written < 0 && errno == ENOTSOCK) written = ::write(number_, bytes.data(), bytes.size());
    if (written < 0 && !should_retry()) return system_failure(errno);
    if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

Result<std::string> Descriptor::read_some(std::size_t max_bytes, Timeout timeout) const {
  if (!await(number_, POLLIN, timeout)) return "";
  std::string bytes(max_bytes, '\0');
  const auto size = ::read(number_, bytes.data(), bytes.size());
  // A read of 0 bytes is the end of the stream, not a lack of data.
  if (size == 0) return system_failure(EPIPE);
  if (size < 0 && !should_retry()) return system_failure(errno);
  bytes.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
  return bytes;
}

}  // namespace tessaron::hardware
