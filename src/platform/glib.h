#pragma once

#include <glib-object.h>

#include <memory>
#include <string>

namespace tessaron::platform {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

/// Owns one reference to a GObject.
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

/// Copies and frees a text that GLib allocated; a null pointer gives the empty text.
inline std::string take_text(gchar* text) {
  std::string copy = text ? text : "";
  g_free(text);
  return copy;
}

/// Receives the error of one GLib call.
class GErrorSlot {
 public:
  GErrorSlot() = default;
  GErrorSlot(const GErrorSlot&) = delete;
  GErrorSlot& operator=(const GErrorSlot&) = delete;
  ~GErrorSlot() { g_clear_error(&error_); }

  GError** out() { return &error_; }
  explicit operator bool() const { return error_ != nullptr; }
  std::string message() const { return error_ ? error_->message : ""; }

 private:
  GError* error_ = nullptr;
};

}  // namespace tessaron::platform
