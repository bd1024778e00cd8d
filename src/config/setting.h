#pragma once

#include <memory>
#include <span>

#include "base/log.h"
#include "config/settings.h"
#include "json/json.h"

/// The kinds of venue setting, each with the rule by which its stored text is read and written.
///
/// A setting is declared once, in `config/venue_settings.h`: its key, its kind and value when unset, and the
/// devices that receive it. That declaration is what the readers below, the settings writer's check, the
/// LAN's copies for other devices and the front end's generated reader all go by.
namespace tessaron::config {

/// Which devices receive a setting with the reference data. The master always has it.
enum class Audience {
  Everyone,   ///< Every device of the venue.
  Terminals,  ///< Terminals alone: kitchen and customer displays and kiosks do without it.
};
WIRE_NAMES(Audience, "everyone", "terminals");

/// What the devices outside a setting's audience lose of it.
enum class Withheld {
  Whole,           ///< The setting itself: they never learn it exists.
  Costs,           ///< A catalog's costs; the rest of the document stays.
  DriverSettings,  ///< The `settings` of each card terminal, which only its driver understands.
};
WIRE_NAMES(Withheld, "whole", "costs", "driver_settings");

/// How loudly a document that does not read is logged before it counts as unset.
enum class Unreadable { Error, Warn, Silent };
WIRE_NAMES(Unreadable, "error", "warn", "silent");

enum class Form { Text, Switch, Integer, Choice, Document, Json };

/// The longest that a text of a setting may be written, for the texts that people read on every screen and
/// receipt. A value that is stored already passes as it is.
struct LengthLimit {
  std::size_t max_chars = 0;  ///< None when 0.
  /// The member of the JSON document that the key holds; empty for the key's own text.
  std::string_view member;
  /// What the refusal calls the text.
  std::string_view what;
};
WIRE_NAMES(Form, "text", "switch", "integer", "choice", "document", "json");

/// A declaration without its type, as the settings writer, the LAN and the front end's bindings see it.
struct SettingInfo {
  std::string_view name;  ///< As declared in C++.
  std::string_view key;
  std::string_view doc;
  Form form = Form::Text;
  Audience audience = Audience::Everyone;
  Withheld withheld = Withheld::Whole;
  KeyClass writers = KeyClass::Open;
  LengthLimit limit;
  /// `key` names the keys that start with it and a dot, each of them stored as this setting.
  bool keyed = false;

  bool trimmed = false;             ///< Text and Integer: read without the white space around it.
  bool on_when_unset = false;       ///< Switch.
  bool off_only_for_false = false;  ///< Switch: any text but `false` is on.
  i64 least = INT64_MIN;            ///< Integer.
  i64 most = INT64_MAX;             ///< Integer.
  std::optional<i64> number_when_unset;
  std::string_view word_when_unset;  ///< Choice.
  Unreadable unreadable = Unreadable::Error;

  /// Choice: the enumeration. Document and Json: the document's shape.
  json::TypeRef type = nullptr;
  /// Document: what it reads as when it is unset, as JSON.
  std::string (*fallback_json)() = nullptr;
  /// Document: why a text does not read, in the JSON reader's words; none when it does.
  std::optional<std::string> (*reading_problem)(std::string_view text) = nullptr;
  /// Document: the settings writer refuses a text that does not read.
  bool checked_on_write = false;
  /// Document: a list that leaves out an entry that is no record at all (`json::options::lenient_entries`).
  bool lenient_entries = false;
};

/// What every kind of declaration shares. `Form` is the kind itself, so that the modifiers keep it.
template <class Kind>
struct Declared {
  std::string_view key;
  std::string_view doc;
  Audience audience = Audience::Everyone;
  Withheld withheld = Withheld::Whole;
  KeyClass writers = KeyClass::Open;
  LengthLimit limit;
  bool is_keyed = false;

  /// Only `audience` receives it whole; the other devices lose what `withheld` names.
  constexpr Kind only_to(Audience to, Withheld loses = Withheld::Whole) const {
    return with(&Kind::audience, to).with(&Kind::withheld, loses);
  }
  /// Written only in a signed-in manager's name, never by a pull or a script.
  constexpr Kind manager_only() const { return with(&Kind::writers, KeyClass::ManagerOnly); }
  /// Never written as a setting: it has an editor of its own.
  constexpr Kind sealed() const { return with(&Kind::writers, KeyClass::Sealed); }
  /// Its text, or the text `member` of its document, is at most `chars` characters; `what` names it.
  constexpr Kind at_most(std::size_t chars, std::string_view what, std::string_view member = {}) const {
    return with(&Kind::limit, LengthLimit{chars, member, what});
  }
  /// One setting for each key that starts with `key` and a dot, such as one for each bridge venue.
  constexpr Kind keyed() const { return with(&Kind::is_keyed, true); }

 protected:
  /// The declaration with one of its facts changed, which is what each of its modifiers answers.
  template <class Field, class Of, class Value>
  constexpr Kind with(Field Of::*field, Value value) const {
    Kind kind = static_cast<const Kind&>(*this);
    kind.*field = value;
    return kind;
  }

  constexpr SettingInfo common(Form form) const {
    return {.key = key,
            .doc = doc,
            .form = form,
            .audience = audience,
            .withheld = withheld,
            .writers = writers,
            .limit = limit,
            .keyed = is_keyed};
  }
};

/// Text used as it is stored, or `trimmed()`; none when it is unset.
struct Text : Declared<Text> {
  bool is_trimmed = false;

  constexpr Text trimmed() const { return with(&Text::is_trimmed, true); }
  constexpr SettingInfo info() const {
    auto info = common(Form::Text);
    info.trimmed = is_trimmed;
    return info;
  }
};

/// On exactly when its trimmed text is `true`, unless it is `off_only_for_false()`.
struct Switch : Declared<Switch> {
  bool when_unset = false;
  bool is_off_only_for_false = false;

  constexpr Switch on_when_unset() const { return with(&Switch::when_unset, true); }
  /// For a switch that started as an option somebody had to turn off.
  constexpr Switch off_only_for_false() const { return with(&Switch::is_off_only_for_false, true); }
  /// The switch as a stored text sets it; none is unset.
  bool reads(std::optional<std::string_view> text) const;

  constexpr SettingInfo info() const {
    auto info = common(Form::Switch);
    info.on_when_unset = when_unset;
    info.off_only_for_false = is_off_only_for_false;
    return info;
  }
};

/// A decimal integer with an optional sign, and white space around it unless it is `untrimmed()`. Text that
/// does not read, or a number outside `within`, counts as unset. `Value` is `i64` once it has `or_else`, and
/// optional until then.
template <class Value = std::optional<i64>>
struct Integer : Declared<Integer<Value>> {
  i64 least = INT64_MIN;
  i64 most = INT64_MAX;
  Value when_unset{};
  bool is_trimmed = true;

  constexpr Integer untrimmed() const { return this->with(&Integer::is_trimmed, false); }
  constexpr Integer within(i64 lowest, i64 highest) const {
    return this->with(&Integer::least, lowest).with(&Integer::most, highest);
  }
  constexpr Integer<i64> or_else(i64 fallback) const {
    return {
        {this->key, this->doc, this->audience, this->withheld, this->writers, this->limit, this->is_keyed},
        least,
        most,
        fallback,
        is_trimmed};
  }
  constexpr SettingInfo info() const {
    auto info = this->common(Form::Integer);
    info.trimmed = is_trimmed;
    info.least = least;
    info.most = most;
    info.number_when_unset = when_unset;
    return info;
  }
};

/// One of an enumeration's wire names, trimmed; any other text reads as `when_unset`.
template <json::Enum E>
struct Choice : Declared<Choice<E>> {
  E when_unset{};

  constexpr Choice or_else(E fallback) const { return this->with(&Choice::when_unset, fallback); }
  constexpr SettingInfo info() const {
    auto info = this->common(Form::Choice);
    info.type = &json::type_of<E>;
    info.word_when_unset = json::wire_name(when_unset);
    return info;
  }
};

/// A JSON document of type `T`, read whole: a text that does not read is logged and counts as unset, which
/// reads as `T{}`.
template <class T>
struct Document : Declared<Document<T>> {
  Unreadable unreadable = Unreadable::Error;
  bool checked = true;
  bool entries_lenient = false;

  constexpr Document logged_as(Unreadable level) const { return this->with(&Document::unreadable, level); }
  /// The settings writer stores any text, as it did before the document had a record: for one that the front
  /// end alone reads, and whose readers take a text that does not read for none.
  constexpr Document stored_unchecked() const { return this->with(&Document::checked, false); }
  /// A list of records that leaves out an entry that is no record at all, as its readers always have, in
  /// place of counting as unset.
  constexpr Document lenient_entries() const { return this->with(&Document::entries_lenient, true); }
  /// The reader's flags for the document itself.
  constexpr unsigned read_flags() const { return entries_lenient ? json::LenientEntries : 0U; }

  constexpr SettingInfo info() const {
    auto info = this->common(Form::Document);
    info.unreadable = unreadable;
    info.checked_on_write = checked;
    info.lenient_entries = entries_lenient;
    info.type = &json::type_of<T>;
    info.fallback_json = [] { return json::to_text(T{}); };
    info.reading_problem = entries_lenient ? &reading_problem<json::LenientEntries> : &reading_problem<0>;
    return info;
  }

 private:
  template <unsigned flags>
  static std::optional<std::string> reading_problem(std::string_view text) {
    const auto read = json::from_text<T>(text, flags);
    if (read) return std::nullopt;
    return read.error().message;
  }
};

/// A JSON document that its readers take apart themselves, keeping what they can use. `T` is its shape, for
/// the front end; the master only asks that it be JSON.
template <class T>
struct Json : Declared<Json<T>> {
  constexpr SettingInfo info() const {
    auto info = this->common(Form::Json);
    info.type = &json::type_of<T>;
    return info;
  }
};

/// Whether `key` starts with `prefix` and a dot.
constexpr bool extends(std::string_view key, std::string_view prefix) {
  return key.size() > prefix.size() && key.starts_with(prefix) && key[prefix.size()] == '.';
}

/// The keys that start with `key` and a dot, declared or not, as the settings writer treats them. A declared
/// key of the family is held to the stricter of its own rule and the family's.
struct Family : Declared<Family> {
  constexpr bool holds(std::string_view of) const { return extends(of, key); }
};

constexpr Family family(std::string_view prefix, std::string_view doc) {
  return {{prefix, doc}};
}

constexpr Text text(std::string_view key, std::string_view doc) {
  return {{key, doc}};
}
constexpr Switch a_switch(std::string_view key, std::string_view doc) {
  return {{key, doc}};
}
constexpr Integer<> integer(std::string_view key, std::string_view doc) {
  return {{key, doc}};
}
template <json::Enum E>
constexpr Choice<E> choice(std::string_view key, std::string_view doc) {
  return {{key, doc}};
}
template <class T>
constexpr Document<T> document(std::string_view key, std::string_view doc) {
  return {{key, doc}};
}
template <class T>
constexpr Json<T> json_of(std::string_view key, std::string_view doc) {
  return {{key, doc}};
}

/// The text as it is stored; none when it is unset.
template <class Kind>
Result<std::optional<std::string>> stored_text(db::Connection& db, const Declared<Kind>& setting) {
  return venue_config_value(db, setting.key);
}

Result<std::optional<std::string>> read(db::Connection& db, const Text& setting);
Result<bool> read(db::Connection& db, const Switch& setting);

std::optional<i64> read_integer(std::optional<std::string_view> text, i64 least, i64 most, bool trimmed);

template <class Value>
Result<Value> read(db::Connection& db, const Integer<Value>& setting) {
  const auto number =
      read_integer(TRY(stored_text(db, setting)), setting.least, setting.most, setting.is_trimmed);
  if (!number) return setting.when_unset;
  return *number;
}

std::optional<std::size_t> read_word(std::optional<std::string_view> text,
                                     std::span<const std::string_view> words);

template <json::Enum E>
Result<E> read(db::Connection& db, const Choice<E>& setting) {
  const auto index = read_word(TRY(stored_text(db, setting)), json::wire_names<E>);
  return index ? static_cast<E>(*index) : setting.when_unset;
}

void log_unreadable_setting(std::string_view key, const json::ReadError& error, Unreadable level);

/// Reads a document, or shares the last reading when the text is the same. Sales ask for the same documents
/// over and over, and because the text itself is compared there is nothing to invalidate.
template <class T>
json::Read<std::shared_ptr<const T>> read_shared_text(std::string text, unsigned flags = 0) {
  thread_local std::string last_text;
  thread_local unsigned last_flags = 0;
  thread_local std::shared_ptr<const T> last_document;
  if (!last_document || text != last_text || flags != last_flags) {
    last_document = std::make_shared<const T>(TRY(json::from_text<T>(text, flags)));
    last_text = std::move(text);
    last_flags = flags;
  }
  return last_document;
}

/// Null when the document is unset or does not read.
template <class T>
Result<std::shared_ptr<const T>> read_shared(db::Connection& db, const Document<T>& setting) {
  auto text = TRY(stored_text(db, setting));
  if (!text) return nullptr;
  const auto document = read_shared_text<T>(*std::move(text), setting.read_flags());
  if (!document) log_unreadable_setting(setting.key, document.error(), setting.unreadable);
  return document.value_or(nullptr);
}

template <class T>
Result<T> read(db::Connection& db, const Document<T>& setting) {
  const auto document = TRY(read_shared(db, setting));
  return document ? *document : T{};
}

/// Null when it is unset or is not JSON.
template <class T>
Result<json::Value> read(db::Connection& db, const Json<T>& setting) {
  const auto text = TRY(stored_text(db, setting));
  return text ? json::parse(*text).value_or(nullptr) : nullptr;
}

/// The entry that stores a value, for the engine's settings writer.
SettingEntries::value_type entry(const Text& setting, std::string text);

/// The entry that stores a text that the caller has written in the setting's form.
template <class Kind>
SettingEntries::value_type text_entry(const Declared<Kind>& setting, std::string text) {
  return {std::string(setting.key), std::move(text)};
}
SettingEntries::value_type entry(const Switch& setting, bool on);

template <class Value>
SettingEntries::value_type entry(const Integer<Value>& setting, i64 number) {
  return {std::string(setting.key), std::to_string(number)};
}

template <class T>
SettingEntries::value_type entry(const Document<T>& setting, const T& value) {
  return {std::string(setting.key), json::to_text(value)};
}

}  // namespace tessaron::config
