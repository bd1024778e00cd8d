#pragma once

#include <map>
#include <set>
#include <string>

#include "json/type.h"

namespace tessaron::bindings {

/// Collects the records, enumerations and unions that the front end meets, and writes them as TypeScript.
class TypeScript {
 public:
  /// The type of a value that the front end sends. Its records may leave out what the reader does without.
  std::string sent(const json::Type& type);

  /// The type of a value that the front end receives. Its records have every key that the writer writes.
  std::string received(const json::Type& type);

  /// Declares every named type reached so far, in the order of their names.
  std::string declarations();

  /// Declares `record` as a union with one form for each key of the interface `map`: its field `tag_key`
  /// holds the key, and its field `content_key` the interface's type for that key, so that a test of the tag
  /// tells the content's type.
  void tag_by(const json::Type& record, std::string_view tag_key, std::string_view content_key,
              std::string_view map);

 private:
  void collect(const json::Type& type, bool is_received);
  std::string expression(const json::Type& type) const;
  std::string record_body(const json::Type& record, std::string_view indent = "") const;
  std::string tagged_record(const json::Type& record) const;
  std::string union_cases(const json::Type& type) const;
  std::string union_case(const json::Type& type, const json::Field& alternative) const;
  std::string declaration(const std::string& name, const json::Type& type) const;

  std::map<std::string, const json::Type*> types_by_name_;
  std::map<const json::Type*, std::string> names_;
  std::set<const json::Type*> received_;

  struct TaggedBy {
    std::string tag_key, content_key, map;
  };
  std::map<const json::Type*, TaggedBy> tagged_;
};

/// A documentation comment on a line of its own, or nothing for an empty text.
std::string doc_comment(std::string_view doc, std::string_view indent = "");

}  // namespace tessaron::bindings
