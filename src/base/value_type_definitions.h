#pragma once

#include <utility>

#include "base/value_type.h"

/// Defines, in the type's source file and nowhere else, what TESSARON_VALUE_TYPE declares, for a type whose
/// value is all in the one member `data`. Assignment goes through a temporary, because the value assigned may
/// live inside this one, as an element of a JSON array does.
#define TESSARON_VALUE_TYPE_DEFINITIONS(Type, data) \
  Type::Type(const Type&) = default;                \
  Type::Type(Type&&) noexcept = default;            \
  Type::~Type() = default;                          \
                                                    \
  Type& Type::operator=(const Type& other) {        \
    return *this = Type(other);                     \
  }                                                 \
                                                    \
  Type& Type::operator=(Type&& other) noexcept {    \
    auto taken = std::move(other.data);             \
    data = std::move(taken);                        \
    return *this;                                   \
  }                                                 \
                                                    \
  bool Type::operator==(const Type& other) const {  \
    return data == other.data;                      \
  }                                                 \
  static_assert(true, "a definition ends with a semicolon")
