#pragma once

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "json/type.h"
#include "json/value.h"

/// Declares a record once, for JSON reading and writing, error texts, SQL rows and TypeScript:
///
///     struct Printer {
///       RECORD(Printer, strict, "A printer on the venue's network.");
///       FIELD(std::string, host_name, "Written as hostName.");
///       FIELD_OR(u16, port, 9100);
///       FIELD(std::optional<std::string>, label, omit_absent);
///     };
///
/// The struct stays a plain aggregate; members declared without FIELD are not part of the record. A field is
/// required unless it is `std::optional` (missing or null reads as absent, absent is written as null) or has
/// a default. After the name come options in any order: a string is documentation, the others are below.
///
/// A field holds: bool, any integer, double, std::string, json::Value, std::optional, std::vector, json::Map,
/// std::pair, std::tuple, std::array, an enumeration, a union or a record. Give a type that has a comma in it
/// a name with `using` first. In `std::optional<std::optional<T>>`, missing, null and a value all differ.
///
/// A record with `using ReadAs = Other;` and `static Result<Self> from(Other);` is read through that shape.
#define RECORD(Name, ...)                              \
  static ::tessaron::json::Options json_record(auto) { \
    using namespace ::tessaron::json::options;         \
    return {named(#Name) __VA_OPT__(, ) __VA_ARGS__};  \
  }                                                    \
  static constexpr int json_first_field = __COUNTER__ + 1

#define FIELD(Type, name, ...) \
  TESSARON_DESCRIBE_FIELD(name __VA_OPT__(, ) __VA_ARGS__) Type name {}

/// A field that reads as `fallback` when its key is missing.
#define FIELD_OR(Type, name, fallback, ...) \
  TESSARON_DESCRIBE_FIELD(name, defaulted __VA_OPT__(, ) __VA_ARGS__) Type name = fallback

/// Gives an enumeration its JSON and SQL names, in the order of its enumerators. Stands in its namespace.
#define WIRE_NAMES(Enum, ...)                                                                  \
  [[maybe_unused]] constexpr auto json_enum(Enum) {                                            \
    return std::pair{std::string_view(#Enum), std::to_array<std::string_view>({__VA_ARGS__})}; \
  }                                                                                            \
  static_assert(std::is_enum_v<Enum>)

/// Documents an enumeration or a union, which have no RECORD to carry it. Stands in its namespace, after it.
#define TYPE_DOC(Type, text)                                          \
  [[maybe_unused]] constexpr std::string_view json_doc(const Type*) { \
    return text;                                                      \
  }                                                                   \
  static_assert(true)

/// Documents some of the values of an enumeration or a union, each named by its wire name or tag, or some
/// keys of a record, as they stand there where it has them from a flattened group:
///
///     WIRE_DOCS(Size, {"extra_large", "Two portions on one plate."});
#define WIRE_DOCS(Type, ...)                                                                         \
  [[maybe_unused]] inline std::vector<std::pair<std::string_view, std::string_view>> json_wire_docs( \
      const Type*) {                                                                                 \
    return {__VA_ARGS__};                                                                            \
  }                                                                                                  \
  static_assert(true)

/// Unions derive from `std::variant` and name one tag for each alternative:
///
///     struct PrinterTarget : std::variant<NetworkPrinter, UsbPrinter> {
///       TAGGED_UNION(PrinterTarget, "kind", "network", "usb");
///     };
///
/// The alternatives of a tagged union are records, whose keys stand beside the tag, or `std::monostate`.
#define TAGGED_UNION(Name, tag_key, ...) ADJACENT_UNION(Name, tag_key, "", __VA_ARGS__)

/// The alternative stands under `content_key`, which `std::monostate` leaves out.
#define ADJACENT_UNION(Name, tag_key, content_key, ...)  \
  static ::tessaron::json::UnionOptions json_union() {   \
    return {#Name, tag_key, content_key, {__VA_ARGS__}}; \
  }                                                      \
  using variant::variant

/// Reads as the first alternative that fits.
#define UNTAGGED_UNION(Name) ADJACENT_UNION(Name, "", "")

#define TESSARON_DESCRIBE_FIELD(name, ...)                                                           \
  static ::tessaron::json::Field json_field(::tessaron::json::Index<__COUNTER__ - json_first_field>, \
                                            const auto& record) {                                    \
    using namespace ::tessaron::json::options;                                                       \
    return ::tessaron::json::make_field(&::tessaron::json::type_of<decltype(record.name)>, &record,  \
                                        &record.name, {named(#name) __VA_OPT__(, ) __VA_ARGS__});    \
  }

namespace tessaron::json {

struct Option {
  enum class Kind { Flags, Doc, Name, Key, Alias, Column, Computed };

  constexpr Option(const char* doc) : kind(Kind::Doc), text(doc) {}
  constexpr Option(Kind kind, const char* text) : kind(kind), text(text) {}
  constexpr explicit Option(unsigned flags) : kind(Kind::Flags), flags(flags) {}

  Kind kind;
  const char* text = nullptr;
  unsigned flags = 0;
};

/// A record's name handed to a template, where several records are alike but for their names:
///
///     template <json::Name name>
///     struct Sent {
///       RECORD(Sent, named(name.text));
///       FIELD(std::string, order_id);
///     };
///     using KitchenSent = Sent<"KitchenSent">;
template <std::size_t size>
struct Name {
  constexpr Name(const char (&given)[size]) { std::copy_n(given, size, text); }
  char text[size]{};
};

/// An option given to the record holds for all its fields.
namespace options {

/// Record: an unknown key is refused instead of skipped.
inline constexpr Option strict{Strict};
/// Keys keep the field's own spelling instead of camelCase.
inline constexpr Option snake_keys{SnakeKeys};
/// A missing key reads as the empty value, and the field may be left off the end of the array form.
inline constexpr Option defaulted{Defaulted};
/// An optional field may be left off the end of the array form.
inline constexpr Option optional_tail{OptionalTail};
/// An absent optional is left out instead of written as null.
inline constexpr Option omit_absent{OmitAbsent};
/// Both of the above, as most event payloads have it.
inline constexpr Option sparse{OptionalTail | OmitAbsent};
/// An empty list, map or text, or false, is left out. Usually goes with `defaulted`.
inline constexpr Option omit_empty{OmitEmpty};
/// From SQL: NULL, or JSON text that does not read, leaves the field empty instead of failing the query.
inline constexpr Option lenient_column{LenientColumn};
/// From JSON: an optional field whose value does not read is left absent instead of failing the record.
inline constexpr Option lenient{Lenient};
/// From JSON: a list, or an optional one, of records leaves out an entry that is no record at all (a number,
/// a text, a switch or null), as older documents have them, instead of failing. An entry that is a record but
/// does not read still fails the list.
inline constexpr Option lenient_entries{LenientEntries};

/// What a device does not get unless one of its screens shows it. The LAN's redaction walks these: a kiosk
/// and a customer display stand where guests see them and get neither a person's details nor what the venue
/// pays for its goods, nor does a kitchen screen, and only terminals, which may become the master, get a
/// credential. A record that is marked as a whole, such as an event of the customer registry or a purchase
/// order's row, is not sent to those devices at all.
inline constexpr Option personal{Personal};
inline constexpr Option cost{Cost};
inline constexpr Option secret{Secret};
/// How to reach a person, or who they are beyond their name: a phone, an e-mail, an address, an identity
/// number, a birth date. It goes to terminals alone, wherever the rest of its record goes.
inline constexpr Option contact{Contact};
/// A person's detail that a kitchen screen shows even so: a platform order, its customer's name on the bag
/// and what they asked of the kitchen. Only its `contact` fields stay behind.
inline constexpr Option kitchen{Kitchen};

/// A field that holds a record whose keys stand beside those of the record around it, as if it declared them
/// itself: in JSON, in error texts, in SQL columns and in TypeScript. A group of fields that several records
/// carry is declared once this way, and C++ names it (`.approval = {...}`) while the wire stays flat. The
/// group's fields keep their own options and take those of the field and of the record around it; their keys
/// follow the outer record's spelling unless the group gives one with `wire_key`.
inline constexpr Option flatten{Flatten};

/// SQL: the column that the field is read from and written to, where it is not the field's name. A query that
/// joins reads it from one of its tables as `o.id`.
constexpr Option column(const char* name) {
  return {Option::Kind::Column, name};
}

/// SQL: a query reads the field as this expression, `AS` its name, and nothing writes it.
constexpr Option computed(const char* expression) {
  return {Option::Kind::Computed, expression};
}

/// SQL: the field is no column. A select leaves it out and a write does not name it, for what a query fills
/// in from elsewhere, such as the claims of a booking.
inline constexpr Option no_column{NoColumn};

/// The JSON key, where it is not the camelCase of the name.
constexpr Option wire_key(const char* key) {
  return {Option::Kind::Key, key};
}

/// A second key that the reader accepts.
constexpr Option read_alias(const char* key) {
  return {Option::Kind::Alias, key};
}

/// The name in error texts and TypeScript, where it is not that of the struct.
constexpr Option named(const char* name) {
  return {Option::Kind::Name, name};
}

}  // namespace options

/// The description of a type that a record may hold.
template <class T>
const Type& type_of();

template <class T>
concept Record = requires {
  T::json_first_field;
};

template <class T>
concept Enum = std::is_enum_v<T> && requires(T value) {
  json_enum(value);
};

template <Enum E>
inline constexpr auto wire_names = json_enum(E{}).second;

template <Enum E>
constexpr std::string_view wire_name(E value) {
  return wire_names<E>[static_cast<std::size_t>(value)];
}

template <Enum E>
constexpr std::optional<E> from_wire_name(std::string_view name) {
  for (std::size_t index = 0; index < wire_names<E>.size(); ++index) {
    if (wire_names<E>[index] == name) return static_cast<E>(index);
  }
  return std::nullopt;
}

/// Every enumerator, in order.
template <Enum E>
constexpr auto enumerators() {
  std::array<E, wire_names<E>.size()> all{};
  for (std::size_t index = 0; index < all.size(); ++index) all[index] = static_cast<E>(index);
  return all;
}

}  // namespace tessaron::json

#include "json/describe.h"
