#pragma once

#include <memory>

#include "base/log.h"
#include "config/settings.h"
#include "json/json.h"

/// Settings that are JSON documents. One that does not read is logged and counts as unset.
namespace tessaron::config {

void log_unreadable_setting(std::string_view key, const json::ReadError& error,
                            log::Level level = log::Level::Error);

/// Reads a document, or shares the last reading when the text is the same. Sales ask for the same documents
/// over and over, and because the text itself is compared there is nothing to invalidate.
template <class T>
json::Read<std::shared_ptr<const T>> read_shared(std::string text) {
  thread_local std::string last_text;
  thread_local std::shared_ptr<const T> last_document;
  if (!last_document || text != last_text) {
    last_document = std::make_shared<const T>(TRY(json::from_text<T>(text)));
    last_text = std::move(text);
  }
  return last_document;
}

/// Null when the setting is unset or does not read; the latter is logged at `level`.
template <class T>
Result<std::shared_ptr<const T>> shared_document(db::Connection& db, std::string_view key,
                                                 log::Level level = log::Level::Error) {
  auto text = TRY(venue_config_value(db, key));
  if (!text) return nullptr;
  const auto document = read_shared<T>(*std::move(text));
  if (!document) log_unreadable_setting(key, document.error(), level);
  return document.value_or(nullptr);
}

/// An empty document when the setting is unset or does not read.
template <class T>
Result<T> document_setting(db::Connection& db, std::string_view key, log::Level level = log::Level::Error) {
  const auto document = TRY(shared_document<T>(db, key, level));
  return document ? *document : T{};
}

}  // namespace tessaron::config
