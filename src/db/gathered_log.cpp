#include "db/gathered_log.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tessaron::db {
namespace {

/// Past this, what is gathered is written at once, so that a large transaction's pages spilled to the log are
/// not all held here.
constexpr std::size_t max_gathered = std::size_t{1} << 20;

/// SQLite's own file writes no more than 128 KiB less a byte in one call (it keeps only the low bits of a
/// longer write's size), so what is gathered is written in pieces of whole 4 KiB blocks below that.
constexpr std::size_t max_write = (std::size_t{128} - 4) << 10;

/// A frame of the log begins with a header of this size, whose second word is, for the frame that ends a
/// commit, the database's size in pages after it, and zero for every other frame.
constexpr int frame_header_size = 24;

/// What a log's connection has written and the file does not hold yet: one run of bytes from `start`.
struct Gathered {
  std::vector<unsigned char> bytes;
  sqlite3_int64 start = 0;
  /// The last write was the header of a commit's frame, so its page, the next, ends the commit.
  bool commit_page_next = false;
  /// What a write that nobody could be told of failed with; the next call on the log answers it.
  int failed = SQLITE_OK;
};

struct File {
  sqlite3_file file;
  /// SQLite's own file, in the memory after this one.
  sqlite3_file* own;
  /// For a log: what it has gathered; null for a database.
  Gathered* gathered;
  /// For a database: its log while that is open. For a log: its database.
  File* beside;
};

sqlite3_vfs* own_vfs(sqlite3_vfs* vfs) {
  return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

File* as_file(sqlite3_file* file) {
  return reinterpret_cast<File*>(file);
}

sqlite3_file* own_file(sqlite3_file* file) {
  return as_file(file)->own;
}

int write_gathered(File& log) {
  auto& gathered = *log.gathered;
  gathered.commit_page_next = false;
  int status = SQLITE_OK;
  for (std::size_t done = 0; done < gathered.bytes.size() && status == SQLITE_OK; done += max_write) {
    const auto size = std::min(max_write, gathered.bytes.size() - done);
    status = log.own->pMethods->xWrite(log.own, gathered.bytes.data() + done, static_cast<int>(size),
                                       gathered.start + static_cast<sqlite3_int64>(done));
  }
  gathered.bytes.clear();
  return status;
}

/// Before anything that reads the log, syncs it, changes its size or lets another connection learn of its
/// frames.
int write_gathered_first(sqlite3_file* file) {
  auto& log = *as_file(file);
  if (const int failed = std::exchange(log.gathered->failed, SQLITE_OK); failed != SQLITE_OK) {
    log.gathered->bytes.clear();
    return failed;
  }
  return write_gathered(log);
}

/// Where a void call comes first, such as the barrier before the log's index tells readers of new frames: a
/// failure is answered on the log's next call. Every commit has written its frames before this, at its last
/// page, so what can be left here is the pages of a transaction rolled back after they spilled, and the last
/// frame header whose checksum a commit writes again after its pages, which its sync, where it has one, has
/// written already.
void write_gathered_before(File* log) {
  if (!log) return;
  if (const int status = write_gathered(*log); status != SQLITE_OK && log->gathered->failed == SQLITE_OK)
    log->gathered->failed = status;
}

// The log's calls.

int log_close(sqlite3_file* file) {
  auto& log = *as_file(file);
  const int written = write_gathered_first(file);
  const int closed = log.own->pMethods->xClose(log.own);
  if (log.beside) log.beside->beside = nullptr;
  delete log.gathered;
  log.gathered = nullptr;
  return written != SQLITE_OK ? written : closed;
}

int log_read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
  if (const int status = write_gathered_first(file); status != SQLITE_OK) return status;
  return own_file(file)->pMethods->xRead(own_file(file), data, amount, offset);
}

int log_write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  auto& log = *as_file(file);
  auto& gathered = *log.gathered;
  if (const int failed = std::exchange(gathered.failed, SQLITE_OK); failed != SQLITE_OK) {
    gathered.bytes.clear();
    return failed;
  }
  if (!gathered.bytes.empty() &&
      offset != gathered.start + static_cast<sqlite3_int64>(gathered.bytes.size())) {
    // Not where the last write ended, such as a page written again in the same transaction.
    if (const int status = write_gathered(log); status != SQLITE_OK) return status;
  }
  const bool ends_commit = std::exchange(gathered.commit_page_next, false);
  if (gathered.bytes.empty()) gathered.start = offset;
  const auto* bytes = static_cast<const unsigned char*>(data);
  gathered.bytes.insert(gathered.bytes.end(), bytes, bytes + amount);
  if (amount == frame_header_size) {
    gathered.commit_page_next = (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
  }
  if (ends_commit || gathered.bytes.size() >= max_gathered) return write_gathered(log);
  return SQLITE_OK;
}

int log_truncate(sqlite3_file* file, sqlite3_int64 size) {
  if (const int status = write_gathered_first(file); status != SQLITE_OK) return status;
  return own_file(file)->pMethods->xTruncate(own_file(file), size);
}

int log_sync(sqlite3_file* file, int flags) {
  if (const int status = write_gathered_first(file); status != SQLITE_OK) return status;
  return own_file(file)->pMethods->xSync(own_file(file), flags);
}

int log_file_size(sqlite3_file* file, sqlite3_int64* size) {
  if (const int status = write_gathered_first(file); status != SQLITE_OK) return status;
  return own_file(file)->pMethods->xFileSize(own_file(file), size);
}

int log_file_control(sqlite3_file* file, int operation, void* argument) {
  if (const int status = write_gathered_first(file); status != SQLITE_OK) return status;
  return own_file(file)->pMethods->xFileControl(own_file(file), operation, argument);
}

int log_fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
  *pages = nullptr;
  if (const int status = write_gathered_first(file); status != SQLITE_OK) return status;
  return own_file(file)->pMethods->xFetch(own_file(file), offset, amount, pages);
}

// The database's calls, which write the log's gathered pages before its index or its locks change.

int database_close(sqlite3_file* file) {
  auto& database = *as_file(file);
  write_gathered_before(database.beside);
  if (database.beside) database.beside->beside = nullptr;
  return database.own->pMethods->xClose(database.own);
}

int database_read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
  return own_file(file)->pMethods->xRead(own_file(file), data, amount, offset);
}

int database_write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  return own_file(file)->pMethods->xWrite(own_file(file), data, amount, offset);
}

int database_truncate(sqlite3_file* file, sqlite3_int64 size) {
  return own_file(file)->pMethods->xTruncate(own_file(file), size);
}

int database_sync(sqlite3_file* file, int flags) {
  return own_file(file)->pMethods->xSync(own_file(file), flags);
}

int database_file_size(sqlite3_file* file, sqlite3_int64* size) {
  return own_file(file)->pMethods->xFileSize(own_file(file), size);
}

int database_file_control(sqlite3_file* file, int operation, void* argument) {
  return own_file(file)->pMethods->xFileControl(own_file(file), operation, argument);
}

int database_fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
  return own_file(file)->pMethods->xFetch(own_file(file), offset, amount, pages);
}

int database_shm_lock(sqlite3_file* file, int offset, int count, int flags) {
  write_gathered_before(as_file(file)->beside);
  return own_file(file)->pMethods->xShmLock(own_file(file), offset, count, flags);
}

void database_shm_barrier(sqlite3_file* file) {
  write_gathered_before(as_file(file)->beside);
  own_file(file)->pMethods->xShmBarrier(own_file(file));
}

int database_shm_unmap(sqlite3_file* file, int delete_flag) {
  write_gathered_before(as_file(file)->beside);
  return own_file(file)->pMethods->xShmUnmap(own_file(file), delete_flag);
}

// Calls that both pass on as they are.

int lock(sqlite3_file* file, int level) {
  return own_file(file)->pMethods->xLock(own_file(file), level);
}

int unlock(sqlite3_file* file, int level) {
  return own_file(file)->pMethods->xUnlock(own_file(file), level);
}

int check_reserved_lock(sqlite3_file* file, int* reserved) {
  return own_file(file)->pMethods->xCheckReservedLock(own_file(file), reserved);
}

int sector_size(sqlite3_file* file) {
  return own_file(file)->pMethods->xSectorSize(own_file(file));
}

int device_characteristics(sqlite3_file* file) {
  return own_file(file)->pMethods->xDeviceCharacteristics(own_file(file));
}

int shm_map(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
  return own_file(file)->pMethods->xShmMap(own_file(file), region, size, extend, memory);
}

int shm_lock(sqlite3_file* file, int offset, int count, int flags) {
  return own_file(file)->pMethods->xShmLock(own_file(file), offset, count, flags);
}

void shm_barrier(sqlite3_file* file) {
  own_file(file)->pMethods->xShmBarrier(own_file(file));
}

int shm_unmap(sqlite3_file* file, int delete_flag) {
  return own_file(file)->pMethods->xShmUnmap(own_file(file), delete_flag);
}

int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages) {
  return own_file(file)->pMethods->xUnfetch(own_file(file), offset, pages);
}

constexpr int methods_version = 3;

sqlite3_io_methods methods(
    decltype(sqlite3_io_methods::xClose) close, decltype(sqlite3_io_methods::xRead) read,
    decltype(sqlite3_io_methods::xWrite) write, decltype(sqlite3_io_methods::xTruncate) truncate,
    decltype(sqlite3_io_methods::xSync) sync, decltype(sqlite3_io_methods::xFileSize) file_size,
    decltype(sqlite3_io_methods::xFileControl) file_control, decltype(sqlite3_io_methods::xShmLock) lock_shm,
    decltype(sqlite3_io_methods::xShmBarrier) barrier, decltype(sqlite3_io_methods::xShmUnmap) unmap,
    decltype(sqlite3_io_methods::xFetch) fetch) {
  return {.iVersion = methods_version,
          .xClose = close,
          .xRead = read,
          .xWrite = write,
          .xTruncate = truncate,
          .xSync = sync,
          .xFileSize = file_size,
          .xLock = lock,
          .xUnlock = unlock,
          .xCheckReservedLock = check_reserved_lock,
          .xFileControl = file_control,
          .xSectorSize = sector_size,
          .xDeviceCharacteristics = device_characteristics,
          .xShmMap = shm_map,
          .xShmLock = lock_shm,
          .xShmBarrier = barrier,
          .xShmUnmap = unmap,
          .xFetch = fetch,
          .xUnfetch = unfetch};
}

const sqlite3_io_methods log_methods =
    methods(log_close, log_read, log_write, log_truncate, log_sync, log_file_size, log_file_control, shm_lock,
            shm_barrier, shm_unmap, log_fetch);

const sqlite3_io_methods database_methods = methods(
    database_close, database_read, database_write, database_truncate, database_sync, database_file_size,
    database_file_control, database_shm_lock, database_shm_barrier, database_shm_unmap, database_fetch);

int open_file(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out_flags) {
  auto* own = own_vfs(vfs);
  const bool log = (flags & SQLITE_OPEN_WAL) != 0;
  const bool database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  // Journals, temporary files and the rest are SQLite's own files, in the same memory.
  if (!log && !database) return own->xOpen(own, name, file, flags, out_flags);

  auto* wrapped = as_file(file);
  wrapped->file.pMethods = nullptr;
  wrapped->own = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
  wrapped->own->pMethods = nullptr;
  wrapped->gathered = nullptr;
  wrapped->beside = nullptr;
  const int status = own->xOpen(own, name, wrapped->own, flags, out_flags);
  if (status != SQLITE_OK || !wrapped->own->pMethods || wrapped->own->pMethods->iVersion < methods_version) {
    if (wrapped->own->pMethods) wrapped->own->pMethods->xClose(wrapped->own);
    return status != SQLITE_OK ? status : SQLITE_CANTOPEN;
  }
  if (log) {
    wrapped->gathered = new Gathered;
    // The log's name is the one SQLite gave its database's pager, whose file this is, opened here too.
    auto* of_database = as_file(sqlite3_database_file_object(name));
    if (of_database->file.pMethods == &database_methods) {
      wrapped->beside = of_database;
      of_database->beside = wrapped;
    }
    wrapped->file.pMethods = &log_methods;
  } else {
    wrapped->file.pMethods = &database_methods;
  }
  return SQLITE_OK;
}

int delete_file(sqlite3_vfs* vfs, const char* name, int sync_directory) {
  return own_vfs(vfs)->xDelete(own_vfs(vfs), name, sync_directory);
}

int access_file(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
  return own_vfs(vfs)->xAccess(own_vfs(vfs), name, flags, result);
}

int full_pathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return own_vfs(vfs)->xFullPathname(own_vfs(vfs), name, size, out);
}

void* dl_open(sqlite3_vfs* vfs, const char* name) {
  return own_vfs(vfs)->xDlOpen(own_vfs(vfs), name);
}

void dl_error(sqlite3_vfs* vfs, int size, char* message) {
  own_vfs(vfs)->xDlError(own_vfs(vfs), size, message);
}

void (*dl_sym(sqlite3_vfs* vfs, void* library, const char* symbol))() {
  return own_vfs(vfs)->xDlSym(own_vfs(vfs), library, symbol);
}

void dl_close(sqlite3_vfs* vfs, void* library) {
  own_vfs(vfs)->xDlClose(own_vfs(vfs), library);
}

int randomness(sqlite3_vfs* vfs, int size, char* out) {
  return own_vfs(vfs)->xRandomness(own_vfs(vfs), size, out);
}

int sleep_for(sqlite3_vfs* vfs, int microseconds) {
  return own_vfs(vfs)->xSleep(own_vfs(vfs), microseconds);
}

int current_time(sqlite3_vfs* vfs, double* now) {
  return own_vfs(vfs)->xCurrentTime(own_vfs(vfs), now);
}

int last_error(sqlite3_vfs* vfs, int size, char* message) {
  return own_vfs(vfs)->xGetLastError(own_vfs(vfs), size, message);
}

int current_time_int64(sqlite3_vfs* vfs, sqlite3_int64* now) {
  return own_vfs(vfs)->xCurrentTimeInt64(own_vfs(vfs), now);
}

sqlite3_vfs* register_vfs() {
  auto* own = sqlite3_vfs_find(nullptr);
  if (!own || own->iVersion < 2) return nullptr;
  static sqlite3_vfs vfs{};
  vfs.iVersion = 2;
  vfs.szOsFile = static_cast<int>(sizeof(File)) + own->szOsFile;
  vfs.mxPathname = own->mxPathname;
  vfs.zName = "tessaron-gathered-log";
  vfs.pAppData = own;
  vfs.xOpen = open_file;
  vfs.xDelete = delete_file;
  vfs.xAccess = access_file;
  vfs.xFullPathname = full_pathname;
  vfs.xDlOpen = dl_open;
  vfs.xDlError = dl_error;
  vfs.xDlSym = dl_sym;
  vfs.xDlClose = dl_close;
  vfs.xRandomness = randomness;
  vfs.xSleep = sleep_for;
  vfs.xCurrentTime = current_time;
  vfs.xGetLastError = last_error;
  vfs.xCurrentTimeInt64 = current_time_int64;
  if (sqlite3_vfs_register(&vfs, /*makeDflt=*/0) != SQLITE_OK) return nullptr;
  return &vfs;
}

}  // namespace

const char* gathered_log_vfs() {
  static const sqlite3_vfs* const vfs = register_vfs();
  return vfs ? vfs->zName : nullptr;
}

}  // namespace tessaron::db
