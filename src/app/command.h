#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "app/call.h"
#include "json/json.h"

/// Makes a function a command that the front end can invoke under the function's name:
///
///     Result<std::optional<OrderView>> get_order(Call& call, const std::string& order_id) { … }
///     COMMAND(get_order, "orderId", "One order with its lines, or null.");
///
/// `keys` names the parameters after `Call&` as they stand in the argument object, in camelCase and separated
/// by commas. A `std::optional` may be missing or null. A handler that answers a `Result` fails with a
/// `CommandFailure`, one that answers another `std::expected` with its own error, and any other cannot fail.
///
/// The build refuses a declaration whose keys do not fit the parameters: one key for each, none twice, and
/// none whose spelling promises another type than its parameter's, as a key that ends in "Id" promises a text
/// and one that ends in "Minor" an integer.
#define COMMAND(handler, keys, doc) TESSARON_COMMAND(Ordered, handler, keys, doc)

/// A command that starts in its turn but holds up nothing after it: reports, the network, devices.
#define SLOW_COMMAND(handler, keys, doc) TESSARON_COMMAND(Slow, handler, keys, doc)

/// A service of the shell. These keep their own order, apart from the till's commands.
#define SHELL_SERVICE(handler, keys, doc) TESSARON_COMMAND(Shell, handler, keys, doc)

/// A command on the device at the port named by its first key, `path`. It starts in its turn like a slow
/// command, and the commands on one port also end in call order, while another port's go on beside them.
#define PORT_COMMAND(handler, keys, doc)                             \
  static_assert(::tessaron::app::detail::names_the_port_first(keys), \
                "a port's command names its path first");            \
  TESSARON_COMMAND(Port, handler, keys, doc)

/// A command without arguments that answers what `query`, which takes the connection, reads:
///
///     READ_COMMAND(Ordered, get_staff, queries::query_staff_list, "Everyone on the roster, by name.");
#define READ_COMMAND(lane, handler, query, doc)                             \
  constexpr auto& handler = ::tessaron::app::detail::answer_read<&(query)>; \
  TESSARON_COMMAND(lane, handler, "", doc)

/// A command without arguments that answers what `writer`, which takes the master's engine, does there. It is
/// refused on a replica:
///
///     MASTER_COMMAND(Ordered, adopt_synced_staff, engine::adopt_synced_staff_rows, "Makes … Master only.");
#define MASTER_COMMAND(lane, handler, writer, doc)                                \
  constexpr auto& handler = ::tessaron::app::detail::answer_on_master<&(writer)>; \
  TESSARON_COMMAND(lane, handler, "", doc)

#define TESSARON_COMMAND(lane, handler, keys, doc)                                                           \
  static_assert(::tessaron::app::detail::names_every_argument(&handler, keys), "one key for each argument"); \
  static_assert(::tessaron::app::detail::spells_keys_well(keys), "keys in camelCase, each once");            \
  static_assert(::tessaron::app::detail::keys_fit_their_arguments(&handler, keys),                           \
                "a key that ends in Id names a text, Ids a list of texts, Minor or Ms an integer, and one "  \
                "that begins with include, is or has a switch");                                             \
  [[maybe_unused]] const bool handler##_is_declared =                                                        \
      ::tessaron::app::detail::declare(&handler, #handler, keys, doc, ::tessaron::app::Lane::lane)

namespace tessaron::app {

/// The one answer to an invocation.
struct Reply {
  bool ok = true;
  std::string json;  ///< The value, or the error value.

  /// `{"status":"ok","data":…}` or `{"status":"error","error":…}`, made of the value's text.
  std::string envelope() &&;
};

struct Parameter {
  std::string key;
  json::TypeRef type;
};

/// The argument object of one invocation, JSON text from the web view, with where each parameter's value
/// begins in it. Each is read from the text itself, so that a record in it refuses a key given twice.
struct Arguments {
  std::string_view text;
  std::vector<std::optional<std::size_t>>
      offsets;  ///< One for each parameter; none where its key is missing.
};

/// One entry of the catalogue, from which come dispatch, argument errors and the TypeScript bindings.
struct NamedCommand {
  std::string_view name;
  std::string_view doc;
  Lane lane = Lane::Ordered;
  std::vector<Parameter> parameters;
  json::TypeRef result = nullptr;   ///< Null for a handler that answers nothing.
  json::TypeRef failure = nullptr;  ///< Null when the command cannot fail.

  /// Reads the arguments in order and runs the handler, unless one of them is missing or malformed.
  std::function<Reply(const NamedCommand& self, Call& call, const Arguments& arguments)> run;

  /// Finds each parameter's value in the argument text, empty for none. Refuses text that is no JSON, or that
  /// gives a parameter's key twice, with the argument error that names what it can.
  std::expected<Arguments, Reply> locate(std::string_view text) const;
};

/// Every command by its name.
const std::map<std::string_view, NamedCommand>& command_catalogue();

/// Answers an error as a `CommandFailure`. A cause that people cannot act on reaches only the log.
Reply failure_reply(const Error& error);

namespace detail {

bool add_command(NamedCommand command, std::string_view keys);
const json::Type& command_failure_type();

/// Fills one target for each parameter, and answers the argument error of the first that fails.
std::optional<Reply> read_arguments(const NamedCommand& command, const Arguments& arguments,
                                    std::initializer_list<void*> targets);

/// How a handler's return type is described and answered.
template <class T>
struct Returns {
  static constexpr json::TypeRef value = &json::type_of<T>;
  static constexpr json::TypeRef failure = nullptr;

  static Reply reply(auto&& produce) { return {.json = json::to_text(produce())}; }
};

/// A handler without a result: its answer is null, and its description has no result at all.
template <>
struct Returns<void> {
  static constexpr json::TypeRef value = nullptr;
  static constexpr json::TypeRef failure = nullptr;

  static Reply reply(auto&& produce) {
    produce();
    return {.json = "null"};
  }
};

template <class T, class E>
struct Returns<std::expected<T, E>> {
  // Success without a value still has one, the unit, beside the failure.
  static constexpr json::TypeRef value =
      std::is_void_v<T> ? &json::type_of<std::monostate> : Returns<T>::value;
  static const json::Type& failure() {
    if constexpr (std::is_same_v<E, Error>) {
      return command_failure_type();
    } else {
      return json::type_of<E>();
    }
  }

  static Reply reply(auto&& produce) {
    auto outcome = produce();
    if (outcome) return Returns<T>::reply([&]() -> decltype(auto) { return *outcome; });
    if constexpr (std::is_same_v<E, Error>) {
      return failure_reply(outcome.error());
    } else {
      return {.ok = false, .json = json::to_text(outcome.error())};
    }
  }
};

/// The keys of a declaration, without the spaces around them.
template <std::size_t N>
consteval std::array<std::string_view, N> split_keys(std::string_view keys) {
  std::array<std::string_view, N> names{};
  for (auto& name : names) {
    const auto comma = std::min(keys.find(','), keys.size());
    name = keys.substr(0, comma);
    while (name.starts_with(' ')) name.remove_prefix(1);
    while (name.ends_with(' ')) name.remove_suffix(1);
    keys.remove_prefix(std::min(comma + 1, keys.size()));
  }
  return names;
}

consteval std::size_t key_count(std::string_view keys) {
  std::size_t count = keys.empty() ? 0 : 1;
  for (const char character : keys) count += character == ',';
  return count;
}

template <class R, class... Args>
consteval bool names_every_argument(R (*)(Call&, Args...), std::string_view keys) {
  return key_count(keys) == sizeof...(Args);
}

consteval bool is_camel_case(std::string_view key) {
  const auto is_lower = [](char c) { return c >= 'a' && c <= 'z'; };
  const auto is_other = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  if (key.empty() || !is_lower(key.front())) return false;
  for (const char character : key) {
    if (!is_lower(character) && !is_other(character)) return false;
  }
  return true;
}

/// Every key a camelCase name, and none twice.
consteval bool spells_keys_well(std::string_view keys) {
  if (keys.empty()) return true;
  constexpr std::size_t most = 32;
  const auto count = key_count(keys);
  if (count > most) return false;
  const auto names = split_keys<most>(keys);
  for (std::size_t index = 0; index < count; ++index) {
    if (!is_camel_case(names[index])) return false;
    for (std::size_t other = 0; other < index; ++other) {
      if (names[other] == names[index]) return false;
    }
  }
  return true;
}

/// What the spelling of a key promises about its argument, as this code base names things.
enum class Shape { Text, Texts, Integer, Switch, Other };

template <class T>
consteval Shape shape_of() {
  using Plain = std::remove_cvref_t<T>;
  if constexpr (json::detail::is_a<Plain, std::optional>) {
    return shape_of<typename Plain::value_type>();
  } else if constexpr (std::is_same_v<Plain, std::string>) {
    return Shape::Text;
  } else if constexpr (std::is_same_v<Plain, std::vector<std::string>>) {
    return Shape::Texts;
  } else if constexpr (std::is_same_v<Plain, bool>) {
    return Shape::Switch;
  } else if constexpr (std::is_integral_v<Plain>) {
    return Shape::Integer;
  } else {
    return Shape::Other;
  }
}

consteval bool begins_a_word(std::string_view key, std::string_view prefix) {
  return key.starts_with(prefix) && key.size() > prefix.size() && key[prefix.size()] >= 'A' &&
         key[prefix.size()] <= 'Z';
}

/// Null when the spelling promises nothing.
consteval std::optional<Shape> promised_shape(std::string_view key) {
  if (key == "id" || key.ends_with("Id")) return Shape::Text;
  if (key == "ids" || key.ends_with("Ids")) return Shape::Texts;
  for (const std::string_view unit : {"Minor", "Milli", "Ms", "Seconds", "Minutes", "Days", "Seq"}) {
    if (key.ends_with(unit)) return Shape::Integer;
  }
  for (const std::string_view verb : {"include", "is", "has"}) {
    if (begins_a_word(key, verb)) return Shape::Switch;
  }
  return std::nullopt;
}

consteval bool names_the_port_first(std::string_view keys) {
  return keys == "path" || keys.starts_with("path,");
}

template <class R, class... Args>
consteval bool keys_fit_their_arguments(R (*)(Call&, Args...), std::string_view keys) {
  if (key_count(keys) != sizeof...(Args)) return true;  // said by names_every_argument
  const std::array<Shape, sizeof...(Args)> shapes{shape_of<Args>()...};
  const auto names = split_keys<sizeof...(Args)>(keys);
  for (std::size_t index = 0; index < shapes.size(); ++index) {
    const auto promised = promised_shape(names[index]);
    if (promised && *promised != shapes[index]) return false;
  }
  return true;
}

template <class R, class... Args>
bool declare(R (*handler)(Call&, Args...), const char* name, const char* keys, const char* doc, Lane lane) {
  const auto run = [handler](const NamedCommand& self, Call& call, const Arguments& arguments) {
    const auto read_and_run = [&](std::remove_cvref_t<Args>&&... values) {
      if (auto refusal = read_arguments(self, arguments, {&values...})) return *std::move(refusal);
      return Returns<R>::reply([&] { return handler(call, std::move(values)...); });
    };
    return read_and_run(std::remove_cvref_t<Args>{}...);
  };
  return add_command({.name = name,
                      .doc = doc,
                      .lane = lane,
                      .parameters = {Parameter{.type = &json::type_of<std::remove_cvref_t<Args>>}...},
                      .result = Returns<R>::value,
                      .failure = Returns<R>::failure,
                      .run = run},
                     keys);
}

}  // namespace detail
namespace detail {

template <auto query>
auto answer_read(Call& call) {
  return call.read(query);
}

template <auto writer>
auto answer_on_master(Call& call) {
  return call.on_master(writer);
}

}  // namespace detail

}  // namespace tessaron::app
