#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "base/result.h"

/// Types described at run time. The JSON reader and writer, the SQL row mapper and the TypeScript generator
/// each walk these tables, so each is compiled once. `json/record.h` makes the tables.
namespace tessaron::json {

struct Type;

/// Described on first use, which lets a record hold a list of itself.
using TypeRef = const Type& (*)();

/// The options of a record or a field. `json/record.h` explains them.
enum Flag : unsigned {
  Strict = 1 << 0,
  SnakeKeys = 1 << 1,
  Defaulted = 1 << 2,
  OptionalTail = 1 << 3,
  OmitAbsent = 1 << 4,
  OmitEmpty = 1 << 5,
  LenientColumn = 1 << 6,
  Lenient = 1 << 7,
  Computed = 1 << 8,
  Personal = 1 << 9,
  Cost = 1 << 10,
  Secret = 1 << 11,
  Flatten = 1 << 12,
  NoColumn = 1 << 13,
  LenientEntries = 1 << 14,
  Contact = 1 << 15,
  Kitchen = 1 << 16,
  /// Of a reading, never a field: the text came from outside, so a value taken whole refuses a key given
  /// twice as a record refuses its own, where a stored one keeps the last.
  UniqueKeys = 1 << 17,
};

/// A field of a record, an element of a tuple or an alternative of a union.
struct Field {
  TypeRef type = nullptr;
  std::string_view name;  ///< As in C++, and as in SQL.
  std::string key;        ///< As in JSON; of an alternative, its tag.
  std::string_view alias;
  std::string_view doc;
  std::string_view column;  ///< In SQL, where it is not the name; with `Computed`, the expression read.
  std::size_t offset = 0;
  unsigned flags = 0;  ///< Its own and its record's.

  bool has(Flag flag) const { return (flags & flag) != 0; }
  void* in(void* record) const { return static_cast<char*>(record) + offset; }
  const void* in(const void* record) const { return static_cast<const char*>(record) + offset; }

  /// Whether the reader does without the key.
  bool may_be_missing() const;
  /// Whether the writer ever leaves the key out.
  bool may_be_omitted() const;
};

struct Type {
  enum class Kind {
    Unit,
    Boolean,
    Integer,
    Real,
    String,
    Any,
    Optional,
    List,
    Map,
    Tuple,
    Record,
    Enum,
    Union
  };

  Kind kind = Kind::Unit;
  std::string_view name;  ///< Of a record, enumeration or union; "i64", "u8" and so on for an integer.
  std::string_view doc;
  unsigned flags = 0;

  TypeRef element = nullptr;                 ///< Optional, List, Map.
  std::vector<Field> fields;                 ///< Tuple, Record, Union.
  std::vector<std::string_view> wire_names;  ///< Enum.
  std::vector<std::string_view> wire_docs;   ///< Enum: beside each wire name, when any has documentation.
  std::string_view tag_key;                  ///< Union; empty when it is untagged.
  std::string_view content_key;              ///< Union; empty when the fields stand beside the tag.
  i64 min = 0;                               ///< Integer.
  u64 max = 0;

  /// Integer and Enum: the value. Union: which alternative it holds.
  i64 (*load)(const void* self) = nullptr;
  void (*store)(void* self, i64 value) = nullptr;

  /// Optional, List, Map: how many values it holds, and emptying it.
  std::size_t (*size)(const void* self) = nullptr;
  void (*clear)(void* self) = nullptr;

  /// Optional, List, Union: a value that it holds, and a fresh one to fill in. A union takes the
  /// alternative as `index`.
  const void* (*at)(const void* self, std::size_t index) = nullptr;
  void* (*emplace)(void* self, std::size_t index) = nullptr;

  /// Map.
  void* (*insert)(void* self, const std::string& key) = nullptr;
  void (*each_entry)(const void* self, FunctionRef<void(const std::string&, const void*)> visit) = nullptr;

  /// A record that is read through another shape: `fill` reads that shape, or answers false.
  TypeRef read_shape = nullptr;
  Result<> (*read_through)(void* self, FunctionRef<bool(void* shape)> fill) = nullptr;
};

}  // namespace tessaron::json
