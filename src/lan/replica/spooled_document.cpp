/*
 * Spools a JSON answer into an unlinked file, maps that file, and reads the lists in it one
 * element at a time, so that memory holds little more than an outline. One way of receiving reads
 * only after the last byte has come. The other downloads on a second thread, where a light scanner
 * notes each list that has ended and queues it for the calling thread to read and perhaps drop.
 * That thread alone touches the document, while a mutex guards the queue, the size and the
 * outcome. Either way a full reading comes last, and decides where the lists really are.
 */
#include "lan/replica/spooled_document.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "base/scope_exit.h"

namespace tessaron::lan {
namespace {

constexpr std::size_t max_document_bytes = std::size_t{16} << 30;
constexpr std::size_t max_resident_bytes = 16 << 20;

/// Its name goes at once, so that not even a crash leaves it behind.
Result<int> open_nameless_file(const fs::path& directory) {
  // `mkostemp` writes the name it chose over the X's, so the string must be writable, and `unlink`
  // then sees the real name.
  auto name = (directory / "download-XXXXXX").string();
  const int file = mkostemp(name.data(), O_CLOEXEC);
  if (file < 0) return system_failure(errno);
  unlink(name.c_str());
  return file;
}

// One `write` may take only part of the bytes, or be interrupted before any: the loop goes on with
// what is left.
Result<> append(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) return system_failure(errno);
    if (written > 0) bytes.remove_prefix(written);
  }
  return {};
}

/// Follows a JSON text piece by piece as it comes, to tell where each list two levels down ends. It checks
/// nothing and trusts no key that escapes a character: the full reading, once all has come, checks both.
class ListWatcher {
 public:
  struct List {
    std::string path;
    std::size_t start;  ///< At its opening bracket.
    std::size_t end;    ///< Past its closing one.
  };

  // All state outlives the call, so a piece may end anywhere, even between a backslash and the
  // character it escapes. In `{"tables":{"orders":[1]}}` the list opens at depth 2 with the keys
  // "tables" and "orders" noted, and ends up as "tables/orders" with start 20 and end 23.
  void take(std::string_view piece, std::vector<List>& ended) {
    for (std::size_t at = 0; at < piece.size(); ++at) {
      const char c = piece[at];
      if (in_string_) {
        if (escaped_) {
          escaped_ = false;
        } else if (c == '\\') {
          escaped_ = true;
          plain_key_ = false;
        } else if (c == '"') {
          in_string_ = false;
          // A key with an escape is noted as empty, which leaves its list without a path: it is
          // not told of early, and only the full reading finds it.
          if (in_key_) keys_[depth_] = plain_key_ ? std::move(key_) : std::string();
          in_key_ = false;
        } else if (in_key_) {
          key_ += c;
        }
        continue;
      }
      switch (c) {
        case '"':
          in_string_ = true;
          // The limit on the depth also keeps `keys_[depth_]` within its three entries.
          in_key_ = depth_ <= 2 && in_object() && expect_key_;
          plain_key_ = true;
          key_.clear();
          break;
        case '{':
        case '[':
          if (c == '[' && depth_ == 2 && opened_[0] == '{' && opened_[1] == '{') {
            list_ = List{.path = keys_[1].empty() || keys_[2].empty() ? "" : keys_[1] + "/" + keys_[2],
                         .start = offset_ + at};
          }
          // Deeper brackets are only counted; their kind does not matter to a list two levels
          // down.
          if (depth_ < opened_.size()) opened_[depth_] = c;
          ++depth_;
          expect_key_ = c == '{';
          break;
        case '}':
        case ']':
          // A stray closing bracket must not wrap the unsigned depth; the full reading refuses
          // such a text.
          if (depth_ > 0) --depth_;
          if (c == ']' && depth_ == 2 && list_) {
            list_->end = offset_ + at + 1;
            if (!list_->path.empty()) ended.push_back(std::move(*list_));
            list_.reset();
          }
          expect_key_ = false;
          break;
        case ',': expect_key_ = in_object(); break;
        case ':': expect_key_ = false; break;
        default: break;
      }
    }
    offset_ += piece.size();
  }

 private:
  bool in_object() const { return depth_ > 0 && depth_ <= opened_.size() && opened_[depth_ - 1] == '{'; }

  std::size_t offset_ = 0;
  std::size_t depth_ = 0;
  std::array<char, 3> opened_{};
  bool in_string_ = false;
  bool escaped_ = false;
  bool in_key_ = false;
  bool plain_key_ = true;
  bool expect_key_ = false;
  std::string key_;
  /// The last key met in the object at each depth, from 1.
  std::array<std::string, 3> keys_;
  std::optional<List> list_;
};

// The mapping is shared so that bytes appended to the file later show up in it, and it stays valid
// once the descriptor is closed. It may be longer than the file, but touching a page wholly past
// the file's end kills the process.
Result<const char*> map_file(int file, std::size_t bytes) {
  const void* mapped = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, file, 0);
  if (mapped == MAP_FAILED) return system_failure(errno);
  return static_cast<const char*>(mapped);
}

}  // namespace

Result<std::unique_ptr<SpooledDocument>> SpooledDocument::receive(const fs::path& directory,
                                                                  FunctionRef<Result<>(Sink)> download,
                                                                  std::stop_token stop) {
  const int file = TRY(open_nameless_file(directory));
  const ScopeExit close_file([&] { close(file); });
  std::size_t size = 0;
  TRY(download([&](std::string_view piece) -> Result<> {
    size += piece.size();
    if (size > max_document_bytes) return failed("the answer is too large");
    return append(file, piece);
  }));
  // Checked before mapping, since `mmap` refuses a length of zero.
  if (size == 0) return failed("the answer is empty");

  std::unique_ptr<SpooledDocument> document(
      new SpooledDocument(TRY(map_file(file, size)), size, std::move(stop)));
  TRY(document->outline_all(size));
  return document;
}

Result<std::unique_ptr<SpooledDocument>> SpooledDocument::receive(const fs::path& directory,
                                                                  FunctionRef<Result<>(Sink)> download,
                                                                  std::stop_token stop, ListArrived arrived) {
  const int file = TRY(open_nameless_file(directory));
  const ScopeExit close_file([&] { close(file); });
  // The whole of the largest answer is mapped at once; only what has come is ever read.
  std::unique_ptr<SpooledDocument> document(
      new SpooledDocument(TRY(map_file(file, max_document_bytes)), max_document_bytes, std::move(stop)));

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<ListWatcher::List> ended;
  std::optional<Result<>> downloaded;
  // Atomic because the downloading thread reads it without the lock.
  std::atomic<bool> abandoned = false;
  std::size_t size = 0;
  std::jthread downloading([&] {
    ListWatcher watcher;
    std::vector<ListWatcher::List> lists;
    auto outcome = download([&](std::string_view piece) -> Result<> {
      if (abandoned) return failed("the answer is no longer wanted");
      if (size + piece.size() > max_document_bytes) return failed("the answer is too large");
      // The bytes are in the file before their list is queued, so the reader never looks past what
      // was written.
      TRY(append(file, piece));
      watcher.take(piece, lists);
      const std::lock_guard lock(mutex);
      size += piece.size();
      if (lists.empty()) return {};
      ended.insert(ended.end(), std::make_move_iterator(lists.begin()), std::make_move_iterator(lists.end()));
      lists.clear();
      changed.notify_one();
      return {};
    });
    const std::lock_guard lock(mutex);
    downloaded = std::move(outcome);
    changed.notify_one();
  });
  // Runs before the thread's own destructor, which would join without setting `abandoned` and so
  // sit out the rest of the download. The thread notices at its next piece.
  const ScopeExit stop_downloading([&] {
    abandoned = true;
    if (downloading.joinable()) downloading.join();
  });

  std::vector<ListWatcher::List> read;
  while (true) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return !ended.empty() || downloaded; });
    // A failed download ends everything at once, even with lists still queued; after a good one,
    // the queue is emptied first.
    if (downloaded && !*downloaded) return std::unexpected(downloaded->error());
    if (ended.empty()) break;
    auto list = std::move(ended.front());
    ended.pop_front();
    lock.unlock();
    document->read_up_to(list.end);
    document->lists_[list.path] = {.offset = list.start, .depth = 2};
    TRY(arrived(*document, list.path));
    // Dropped only if the reading ended exactly where the watcher saw the list end. A list that
    // `arrived` passed over has no entry here and stays in the file.
    if (const auto whole = document->read_whole_.find(list.start);
        whole != document->read_whole_.end() && whole->second == list.end) {
      document->drop(file, list.start, list.end);
    }
    read.push_back(std::move(list));
  }
  // After this, `size` can be read without the lock, and no more bytes come.
  downloading.join();
  if (size == 0) return failed("the answer is empty");

  TRY(document->outline_all(size));
  // The watcher's places were provisional, and what was read from them counts only if the full
  // reading agrees. Two lists told of under one path cannot both match, as `lists_` keeps one
  // place for each.
  for (const auto& list : read) {
    const auto found = document->lists_.find(list.path);
    if (found == document->lists_.end() || found->second.offset != list.start) {
      return failed("the list {} of the answer is not where it seemed", list.path);
    }
  }
  return document;
}

SpooledDocument::~SpooledDocument() {
  munmap(const_cast<char*>(mapping_), mapping_bytes_);
}

void SpooledDocument::read_up_to(std::size_t bytes) {
  mapped_ = {mapping_, bytes};
  source_ = json::TextSource(mapped_);
}

// Places noted while the answer was coming are forgotten and found anew, but `dropped_` is kept,
// since the reading needs it to step over the holes.
Result<> SpooledDocument::outline_all(std::size_t bytes) {
  read_up_to(bytes);
  lists_.clear();
  outline_ = TRY(take_outline(""));
  TRY(source_.finish());
  return {};
}

// One `element` is used for the whole list, so `visit` must not keep a reference to it past its
// return.
Result<> SpooledDocument::each_element(std::string_view path,
                                       FunctionRef<Result<>(const json::Value&)> visit) {
  json::Value element;
  return each_element(
      path,
      [&](json::TextSource& source) -> json::Read<> {
        element = TRY(source.take_value());
        return {};
      },
      [&] { return visit(element); });
}

Result<> SpooledDocument::each_element(std::string_view path,
                                       FunctionRef<json::Read<>(json::TextSource&)> take,
                                       FunctionRef<Result<>()> use) {
  const auto list = lists_.find(path);
  if (list == lists_.end()) return {};

  source_.rewind(list->second);
  Result<> used;
  const auto walked = source_.each_element([&]() -> json::Read<> {
    TRY(take(source_));
    // The walk can only carry a read error, so the real failure waits in `used` while an empty one
    // stops the walk. That is why `used` is looked at before `walked`.
    used = use();
    if (!used) return std::unexpected(json::ReadError{});
    return after_element();
  });
  TRY(used);
  TRY(walked);
  // Reached only when the walk came to the closing bracket, so a reading cut short never lets the
  // list be dropped.
  read_whole_[list->second.offset] = source_.mark().offset;
  return {};
}

// Goes down through objects only, joining their keys with "/": `{"tables":{"orders":[1]},"seq":5}`
// becomes `{"tables":{"orders":[]},"seq":5}`, with the place of "tables/orders" noted. A list
// inside another list gets no place of its own.
json::Read<json::Value> SpooledDocument::take_outline(const std::string& path) {
  const auto ahead = TRY(source_.peek());
  if (ahead == json::Ahead::Array) {
    const auto mark = source_.mark();
    lists_[path] = mark;
    // Checked as it was read whole; what lay between its brackets is gone.
    if (const auto dropped = dropped_.find(mark.offset); dropped != dropped_.end()) {
      // Goes on just past the closing bracket, at the same depth, as if the list had been read;
      // the hole itself reads as zeros, which are not JSON.
      source_.rewind({.offset = dropped->second, .depth = mark.depth});
      return json::Array{};
    }
    TRY(source_.each_element([&]() -> json::Read<> {
      TRY(source_.pass_over_value());
      return after_element();
    }));
    return json::Array{};
  }
  if (ahead != json::Ahead::Object) return source_.take_value();

  json::Object members;
  TRY(source_.each_member([&](const std::string& key) -> json::Read<> {
    members[key] = TRY(take_outline(path.empty() ? key : path + "/" + key));
    return {};
  }));
  return members;
}

json::Read<> SpooledDocument::after_element() {
  if (stop_.stop_requested()) return std::unexpected(json::ReadError{.message = "stopping"});

  // Pages that were read would otherwise count as this process's memory until the end.
  const auto offset = source_.mark().offset;
  // An offset behind the last release means that the source was rewound to an earlier list; the
  // first test also keeps the unsigned difference from wrapping. The pages let go are read from
  // the file again if needed.
  if (offset < released_at_ || offset - released_at_ > max_resident_bytes) {
    madvise(const_cast<char*>(mapped_.data()), mapped_.size(), MADV_DONTNEED);
    released_at_ = offset;
  }
  return {};
}

void SpooledDocument::drop(int file, std::size_t start, std::size_t end) {
  dropped_[start] = end;
  // Only whole pages can go. A snapshot's lists are as large as the venue's tables: left in the file, they
  // would be written to the disk that the master's commits may share, to no purpose, once they outgrow
  // what the kernel keeps in memory unwritten.
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Rounds inwards, so both brackets stay. With pages of 4096 bytes, a list from 5000 to 20000
  // loses 8192 up to 16384, and one from 5000 to 6000 gives 8192 and 4096, so nothing.
  const auto first = (start + 1 + page - 1) / page * page;
  const auto last = (end - 1) / page * page;
  if (first >= last) return;
  // Where the file system cannot, the bytes stay; nothing reads them again either way.
  (void)fallocate(file, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(first),
                  static_cast<off_t>(last - first));
}

}  // namespace tessaron::lan
