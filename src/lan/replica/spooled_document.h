#pragma once

#include <map>
#include <stop_token>
#include <string>

#include "base/files.h"
#include "base/function_ref.h"
#include "json/text_source.h"

namespace tessaron::lan {

/// A JSON object too large for memory, such as a snapshot of years of trading. It lies in a file without a
/// name, and its lists are read one element at a time, in any order.
class SpooledDocument {
 public:
  using Sink = std::function<Result<>(std::string_view piece)>;

  /// Keeps what `download` gives its sink in a file of `directory`, and checks that it has the shape of JSON.
  /// What its lists hold is checked in full as `each_element` reads it. `stop` ends that check and every
  /// later reading.
  static Result<std::unique_ptr<SpooledDocument>> receive(const fs::path& directory,
                                                          FunctionRef<Result<>(Sink)> download,
                                                          std::stop_token stop = {});

  /// Told of a list two levels down, such as "tables/orders", once all of it has come: `each_element` reads
  /// it then, while the rest is still coming.
  using ListArrived = FunctionRef<Result<>(SpooledDocument& document, std::string_view path)>;

  /// The same, downloading on a thread of its own while `arrived` reads each such list. Once the whole
  /// document has come and has the shape of JSON, it is checked that each list told of is where the full
  /// reading finds it. A failure of `arrived` ends the download. A list that `arrived` read whole with
  /// `each_element` has been checked, and is dropped from the file there and then: its bytes never go to the
  /// disk, and neither that check nor any later reading visits them again.
  static Result<std::unique_ptr<SpooledDocument>> receive(const fs::path& directory,
                                                          FunctionRef<Result<>(Sink)> download,
                                                          std::stop_token stop, ListArrived arrived);
  ~SpooledDocument();

  /// The document with all its lists empty.
  const json::Value& outline() const { return outline_; }

  /// Visits the list at a path such as "tables/orders". Where there is no list, nothing is visited.
  Result<> each_element(std::string_view path, FunctionRef<Result<>(const json::Value&)> visit);
  /// The same, where `take` reads each element from the text itself, and `use` then uses what it took.
  Result<> each_element(std::string_view path, FunctionRef<json::Read<>(json::TextSource&)> take,
                        FunctionRef<Result<>()> use);

 private:
  SpooledDocument(const char* mapping, std::size_t mapping_bytes, std::stop_token stop)
      : mapping_(mapping), mapping_bytes_(mapping_bytes), source_(mapped_), stop_(std::move(stop)) {}

  /// Reads the first `bytes` of the mapping, which have come.
  void read_up_to(std::size_t bytes);
  /// Checks the whole of the `bytes` that came, and finds its lists.
  Result<> outline_all(std::size_t bytes);

  json::Read<json::Value> take_outline(const std::string& path);
  json::Read<> after_element();
  /// Frees the file's room between the brackets of a list that was read whole.
  void drop(int file, std::size_t start, std::size_t end);

  const char* const mapping_;
  const std::size_t mapping_bytes_;
  std::string_view mapped_;
  json::TextSource source_;
  const std::stop_token stop_;
  std::size_t released_at_ = 0;
  json::Value outline_;
  json::Map<json::TextSource::Mark> lists_;
  /// From the opening bracket of each list read to its end by `each_element`, to past its closing one.
  std::map<std::size_t, std::size_t> read_whole_;
  /// The same, of the lists dropped from the file.
  std::map<std::size_t, std::size_t> dropped_;
};

}  // namespace tessaron::lan
