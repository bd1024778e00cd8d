/*
 * Builds, for each C++ type, one table that lets untyped code read and write its values. `type_of`
 * calls `describe`, which picks a builder by the type's kind; each builder fills in functions that
 * take a `void*` and cast it back to the type. What does not depend on the type is left to the
 * functions in describe.cpp. Records and unions supply their parts through static members such as
 * `json_record`, `json_field` and `json_union`.
 */
#pragma once

#include <span>

#include "json/record.h"

/// How `type_of` makes its tables. Only `json/record.h` includes this.
namespace tessaron::json {

// Turns a number into a type, so that overloads of `json_field` can be told apart by field
// position.
template <int N>
struct Index {};

// Holds views, not copies, so the texts have to outlive it.
struct Options {
  Options(std::initializer_list<Option> options);

  std::string_view name, doc, key, alias, column;
  unsigned flags = 0;
};

// `tags` runs parallel to the alternatives and is consulted only when `tag_key` is not empty.
struct UnionOptions {
  std::string_view name, tag_key, content_key;
  std::vector<std::string_view> tags;
};

Field make_field(TypeRef type, const void* record, const void* member, const Options& options);

namespace detail {

Type make_record(const Options& options, std::initializer_list<Field> fields);
Type make_tuple(std::initializer_list<Field> elements);
Type make_union(const UnionOptions& options, std::initializer_list<TypeRef> alternatives);
std::string_view integer_name(bool is_signed, std::size_t bytes);

// Nothing checks the cast: the pointer has to lead to a `T`, which holds as long as a table is
// used with values of its own type.
template <class T>
T& as(void* self) {
  return *static_cast<T*>(self);
}

template <class T>
const T& as(const void* self) {
  return *static_cast<const T*>(self);
}

// True when `T` is made from `Template`, as std::vector<int> is from std::vector. Only templates
// whose parameters are all types can be asked about, so std::array cannot.
template <class T, template <class...> class Template>
inline constexpr bool is_a = false;
template <template <class...> class Template, class... Args>
inline constexpr bool is_a<Template<Args...>, Template> = true;

// Counts upwards from 0 until `json_field` has no overload for the index. With overloads for 0, 1
// and 2 the test fails at 3, and the answer is 3. The indices have to be without gaps, since the
// first gap ends the count.
template <class T, int N = 0>
inline constexpr int field_count = N;
template <class T, int N>
requires requires(const T& record) {
  T::json_field(Index<N>{}, record);
}
inline constexpr int field_count<T, N> = field_count<T, N + 1>;

/// The documentation that `TYPE_DOC` gives a type, if any.
template <class T>
std::string_view type_doc() {
  // The null pointer only carries the type, so that overload resolution can find a `json_doc` for
  // it.
  if constexpr (requires { json_doc(static_cast<const T*>(nullptr)); }) {
    return json_doc(static_cast<const T*>(nullptr));
  } else {
    return {};
  }
}

Type& document_values(Type& type, std::span<const std::pair<std::string_view, std::string_view>> docs);

/// Gives the values that `WIRE_DOCS` documents their texts.
template <class T>
Type& value_docs(Type& type) {
  if constexpr (requires { json_wire_docs(static_cast<const T*>(nullptr)); }) {
    return document_values(type, json_wire_docs(static_cast<const T*>(nullptr)));
  } else {
    return type;
  }
}

// Passes every width through `i64`. A u64 too large for it survives the round trip: its maximum
// becomes -1, and casting back gives the maximum again. `store` checks no range, so the reader
// does that first.
template <class T>
Type describe_number(Type::Kind kind) {
  return {.kind = kind,
          .load = [](const void* self) { return static_cast<i64>(as<T>(self)); },
          .store = [](void* self, i64 value) { as<T>(self) = static_cast<T>(value); }};
}

// The limits are what the reader compares with before it stores: for a u8 they are 0 and 255.
template <class T>
Type describe_integer() {
  Type type = describe_number<T>(Type::Kind::Integer);
  type.name = integer_name(std::is_signed_v<T>, sizeof(T));
  type.min = std::numeric_limits<T>::min();
  type.max = std::numeric_limits<T>::max();
  return type;
}

// The reader stores a name's position in `wire_names` as the value, so enumerators have to count
// from 0 in the order of their names.
template <class T>
Type describe_enum() {
  Type type = describe_number<T>(Type::Kind::Enum);
  type.name = json_enum(T{}).first;
  type.doc = type_doc<T>();
  type.wire_names.assign(wire_names<T>.begin(), wire_names<T>.end());
  return value_docs<T>(type);
}

// Treated as a container of no or one element. `at` may be called only when `size` is 1, and
// `emplace` replaces what was held with a default value.
template <class T>
Type describe_optional() {
  return {.kind = Type::Kind::Optional,
          .element = &type_of<typename T::value_type>,
          .size = [](const void* self) -> std::size_t { return as<T>(self).has_value(); },
          .clear = [](void* self) { as<T>(self).reset(); },
          .at = [](const void* self, std::size_t) -> const void* { return &*as<T>(self); },
          .emplace = [](void* self, std::size_t) -> void* { return &as<T>(self).emplace(); }};
}

// `emplace` ignores the index and appends. The pointer it gives holds only until the next call,
// which may move the elements, so each one has to be filled before the next is added.
template <class T>
Type describe_list() {
  return {.kind = Type::Kind::List,
          .element = &type_of<typename T::value_type>,
          .size = [](const void* self) { return as<T>(self).size(); },
          .clear = [](void* self) { as<T>(self).clear(); },
          .at = [](const void* self, std::size_t index) -> const void* { return &as<T>(self)[index]; },
          .emplace = [](void* self, std::size_t) -> void* { return &as<T>(self).emplace_back(); }};
}

template <class T>
Type describe_map() {
  return {.kind = Type::Kind::Map,
          .element = &type_of<typename T::mapped_type>,
          .size = [](const void* self) { return as<T>(self).size(); },
          .clear = [](void* self) { as<T>(self).clear(); },
          .insert = [](void* self, const std::string& key) -> void* {
            return &(as<T>(self)[key] = typename T::mapped_type{});
          },
          .each_entry =
              [](const void* self, FunctionRef<void(const std::string&, const void*)> visit) {
                for (const auto& [key, value] : as<T>(self)) visit(key, &value);
              }};
}

// A default-made sample supplies the addresses from which the element offsets are worked out.
// Elements have neither name nor key, only their order.
template <class T, std::size_t... I>
Type describe_tuple(std::index_sequence<I...>) {
  const T sample{};
  return make_tuple({make_field(&type_of<std::tuple_element_t<I, T>>, &sample, &std::get<I>(sample), {})...});
}

template <class T, int... I>
Type describe_record(std::integer_sequence<int, I...>) {
  // Needed only for its member addresses, and not even for those when the record has no fields.
  [[maybe_unused]] const T sample{};
  Type type = make_record(T::json_record(0), {T::json_field(Index<I>{}, sample)...});
  if constexpr (requires { typename T::ReadAs; }) {
    type.read_shape = &type_of<typename T::ReadAs>;
    // Reads into a separate `ReadAs` value and converts that with `T::from`, which may refuse. If
    // `fill` answers false, the target stays as it was and the result is still a success; the
    // caller has to remember the read error itself.
    type.read_through = [](void* self, FunctionRef<bool(void*)> fill) -> Result<> {
      typename T::ReadAs shape{};
      if (fill(&shape)) as<T>(self) = TRY(T::from(std::move(shape)));
      return {};
    };
  }
  return value_docs<T>(type);
}

template <class T, std::size_t... I>
Type describe_union(std::index_sequence<I...>) {
  using Variant = typename T::variant;
  Type type = make_union(T::json_union(), {&type_of<std::variant_alternative_t<I, Variant>>...});
  type.doc = type_doc<T>();
  type.load = [](const void* self) { return static_cast<i64>(as<T>(self).index()); };
  // Gives null unless the alternative at `index` is the one held. The index has to be below the
  // number of alternatives.
  type.at = [](const void* self, std::size_t index) {
    const Variant* held = &as<T>(self);
    return std::array<const void*, sizeof...(I)>{std::get_if<I>(held)...}[index];
  };
  // The condition lets only the alternative at `index` be constructed; without it each would
  // replace the one before, and the last would stay. The others just fill their places in the
  // array with null.
  type.emplace = [](void* self, std::size_t index) {
    return std::array<void*, sizeof...(I)>{
        (index == I ? &as<T>(self).template emplace<I>() : nullptr)...}[index];
  };
  return value_docs<T>(type);
}

// The order of the tests matters: bool is also an integral type and has to be caught before the
// integers. Tuples come last, recognised by having a `std::tuple_size`, and what fits nowhere
// stops the build with a message.
template <class T>
Type describe() {
  if constexpr (Record<T>) {
    return describe_record<T>(std::make_integer_sequence<int, field_count<T>>());
  } else if constexpr (std::is_same_v<T, std::monostate>) {
    return {.kind = Type::Kind::Unit};
  } else if constexpr (std::is_same_v<T, bool>) {
    return {.kind = Type::Kind::Boolean};
  } else if constexpr (std::is_same_v<T, double>) {
    return {.kind = Type::Kind::Real};
  } else if constexpr (std::is_same_v<T, std::string>) {
    return {.kind = Type::Kind::String};
  } else if constexpr (std::is_same_v<T, Value>) {
    return {.kind = Type::Kind::Any};
  } else if constexpr (std::is_integral_v<T>) {
    return describe_integer<T>();
  } else if constexpr (Enum<T>) {
    return describe_enum<T>();
  } else if constexpr (is_a<T, std::optional>) {
    return describe_optional<T>();
  } else if constexpr (is_a<T, std::vector>) {
    return describe_list<T>();
  } else if constexpr (is_a<T, std::map>) {
    return describe_map<T>();
  } else if constexpr (requires { T::json_union(); }) {
    return describe_union<T>(std::make_index_sequence<std::variant_size_v<typename T::variant>>());
  } else {
    static_assert(
        requires { std::tuple_size<T>::value; }, "this type needs RECORD, WIRE_NAMES or a union declaration");
    return describe_tuple<T>(std::make_index_sequence<std::tuple_size_v<T>>());
  }
}

}  // namespace detail

// Tables refer to other types by the address of this function, not by calling it. A record that
// holds a list of itself can so be described without entering its own unfinished initialisation.
// The language makes the first call safe among threads.
template <class T>
const Type& type_of() {
  // Never destroyed: threads may still read and write while the process ends.
  static const Type* const type = new Type(detail::describe<T>());
  return *type;
}

// The commonest types are described once, in describe.cpp.
extern template const Type& type_of<bool>();
extern template const Type& type_of<i32>();
extern template const Type& type_of<i64>();
extern template const Type& type_of<u32>();
extern template const Type& type_of<double>();
extern template const Type& type_of<std::string>();
extern template const Type& type_of<Value>();
extern template const Type& type_of<std::optional<bool>>();
extern template const Type& type_of<std::optional<i64>>();
extern template const Type& type_of<std::optional<std::string>>();
extern template const Type& type_of<std::vector<std::string>>();

}  // namespace tessaron::json
