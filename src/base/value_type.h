#pragma once

#include <optional>

/// Declares what a dynamically typed value (an SQL value, a JSON value) has alike: a constructor from an
/// optional, whose absence is the type's null, and the copy and move operations, the destructor and equality,
/// to be defined in the type's source file. Out of line, because nearly every file makes, copies and destroys
/// such values, and each would otherwise compile the variant's operations again.
#define TESSARON_VALUE_TYPE(Type)                                              \
  template <class T>                                                           \
  Type(const std::optional<T>& value) : Type(value ? Type(*value) : Type()) {} \
  Type(const Type&);                                                           \
  Type(Type&&) noexcept;                                                       \
  Type& operator=(const Type&);                                                \
  Type& operator=(Type&&) noexcept;                                            \
  ~Type();                                                                     \
  bool operator==(const Type&) const
