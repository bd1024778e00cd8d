#include "json/text_source.h"
#include "support/support.h"

namespace tessaron {
namespace {

using test::Cases;
using test::expect_all;
using test::read_text;
using test::read_value_as_text;

using test::error_of;
using test::must;
using test::parsed;

enum class Size { Small, ExtraLarge };
WIRE_NAMES(Size, "small", "extra_large");
TYPE_DOC(Size, "How big a dish is.");
WIRE_DOCS(Size, {"extra_large", "Two portions on one plate."});

enum class Misdocumented { Only };
WIRE_NAMES(Misdocumented, "only");
WIRE_DOCS(Misdocumented, {"other", "Names no value."});

struct Consent {
  RECORD(Consent, strict);
  FIELD(std::string, staff_id);
  FIELD(std::string, pin_proof);
};

struct Dish {
  RECORD(Dish, "Has one field of every manner.");
  FIELD(i64, price_minor, read_alias("priceTetri"));
  FIELD(std::optional<std::string>, note);
  FIELD(std::optional<Size>, size, sparse);
  FIELD_OR(u16, port, 9100);
  FIELD(bool, default_, defaulted, omit_empty);
  FIELD(std::vector<Dish>, sides, defaulted, omit_empty);
  FIELD(std::optional<std::optional<std::vector<i32>>>, offers, sparse);
  FIELD(std::optional<json::Value>, extra, sparse, wire_key("x"));
};

struct Code {
  RECORD(Code);
  FIELD(std::string, code);
};

struct Target : std::variant<std::monostate, Code> {
  TAGGED_UNION(Target, "kind", "none", "coded");
};
TYPE_DOC(Target, "Where a dish goes.");
WIRE_DOCS(Target, {"coded", "To the code it names."});

struct Hit : std::variant<std::monostate, std::vector<std::pair<std::string, u8>>> {
  ADJACENT_UNION(Hit, "kind", "value", "none", "many");
};

struct Barcode : std::variant<std::string, Code> {
  UNTAGGED_UNION(Barcode);
};

struct Sighting {
  RECORD(Sighting);
  FIELD(std::string, device_id);
  FIELD(std::optional<std::string>, order_id, lenient);
};

struct Round {
  RECORD(Round);
  FIELD(std::vector<Sighting>, sightings, lenient_entries);
  FIELD(std::optional<std::vector<Sighting>>, later, lenient, lenient_entries, omit_absent);
};

struct WholeUnits {
  RECORD(WholeUnits);
  FIELD(i32, per);
};

struct Portion {
  RECORD(Portion);
  FIELD(i64, per_milli);

  using ReadAs = WholeUnits;
  static Result<Portion> from(WholeUnits whole) {
    if (whole.per < 0) return failed("negative portion");
    return Portion{i64{whole.per} * 1000};
  }
};

struct Approval {
  RECORD(Approval, "Never described on its own where it is flattened.");
  FIELD(std::string, staff_id);
  FIELD(std::optional<std::string>, permission, wire_key("perm"));
};

struct Refund {
  RECORD(Refund, strict, snake_keys);
  FIELD(i64, amount_minor);
  FIELD(Approval, approval, flatten, sparse);
  FIELD(std::string, reason);
};

WIRE_DOCS(Refund, {"staff_id", "Who let it through."});

struct NotAGroup {
  RECORD(NotAGroup);
  FIELD(std::string, name, flatten);
};

struct TwiceNamed {
  RECORD(TwiceNamed);
  FIELD(std::string, staff_id);
  FIELD(Approval, approval, flatten);
};

template <json::Name name>
struct Sent {
  RECORD(Sent, strict, named(name.text));
  FIELD(std::string, order_id);
};

TEST(JsonText, MalformedTextNamesTheFaultAndItsPlace) {
  expect_all(
      read_text<json::Value>,
      {{"", "EOF while parsing a value at line 1 column 0"},
       {"[1", "EOF while parsing a list at line 1 column 2"},
       {R"({"a":1)", "EOF while parsing an object at line 1 column 6"},
       {R"("abc)", "EOF while parsing a string at line 1 column 4"},
       {R"({"a" 1})", "expected `:` at line 1 column 6"},
       {"[1 2]", "expected `,` or `]` at line 1 column 4"},
       {"{\n\"a\":1\n x", "expected `,` or `}` at line 3 column 2"},
       {"nul1", "expected ident at line 1 column 4"},
       {"[,]", "expected value at line 1 column 2"},
       {R"("\x")", "invalid escape at line 1 column 3"},
       {"01", "invalid number at line 1 column 2"},
       {"1.e3", "invalid number at line 1 column 3"},
       {"1e999", "number out of range at line 1 column 5"},
       {"\"\xff\"", "invalid unicode code point at line 1 column 2"},
       {"\"\t\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 2"},
       {"{1:2}", "key must be a string at line 1 column 2"},
       {R"("\ud800\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
       {R"("\ud800x")", "unexpected end of hex escape at line 1 column 8"},
       {"[1,]", "trailing comma at line 1 column 4"},
       {"{} x", "trailing characters at line 1 column 4"}});
}

TEST(JsonText, ValuesKeepTheirMeaningAndSortTheirKeys) {
  expect_all(read_text<json::Value>, {{R"({"b":1,"Z":2,"b":[true,null]})", R"({"Z":2,"b":[true,null]})"},
                                      {"[18446744073709551615,-9223372036854775808,-0,1e2,1e-999,0.1,1e20]",
                                       "[18446744073709551615,-9223372036854775808,-0.0,100.0,0.0,0.1,1e20]"},
                                      {R"("\ud83c\udf55\/\u0001\n")", "\"🍕/\\u0001\\n\""}});
  EXPECT_EQ(json::quote("a\xff"), "\"a\uFFFD\"");
  EXPECT_EQ(json::to_text(parsed(R"({"a":[1,{}],"b":[]})"), json::Layout::Indented),
            "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": []\n}");
}

TEST(JsonText, ACharacterThatNeedsCareIsFoundWhereverItStandsInAText) {
  // Texts are looked at a word of eight bytes at a time, the last word overlapping the one before, and a
  // shorter text as one word: each character is put at every place of texts of every length up to three
  // words.
  const std::pair<std::string_view, std::string_view> written_as[] = {
      {"\"", "\\\""},           {"\\", "\\\\"},      {"\n", "\\n"},
      {"\x01", "\\u0001"},      {"\x1f", "\\u001f"}, {"\x7f", "\x7f"},
      {"\xC3\xA9", "\xC3\xA9"}, {"\xff", "\uFFFD"},  {" ", " "}};
  for (std::size_t length = 0; length < 24; ++length) {
    const std::string filler(length, 'a');
    EXPECT_EQ(json::quote(filler), '"' + filler + '"');
    for (const auto& [character, written] : written_as) {
      for (std::size_t at = 0; at <= filler.size(); ++at) {
        const auto around = [&](std::string_view middle) {
          return filler.substr(0, at) + std::string(middle) + filler.substr(at);
        };
        EXPECT_EQ(json::quote(around(character)), '"' + around(written) + '"')
            << "at byte " << at << " of " << length;
      }
    }
  }
}

TEST(JsonText, NestingIsBoundedExceptInSkippedValues) {
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(json::parse(nested(127)));
  EXPECT_EQ(error_of(json::parse(nested(128))), "recursion limit exceeded at line 1 column 128");
  EXPECT_EQ(read_text<Code>(R"({"code":"1","junk":)" + nested(100'000) + "}"), R"({"code":"1"})");
}

TEST(JsonText, APassOverEndsWhereTheValueDoesAndChecksOnlyItsShape) {
  // Where the value ends, or nothing when it fails.
  const auto end = [](std::string_view text, bool taken) -> std::optional<std::size_t> {
    json::TextSource source(text);
    const bool read = taken ? source.take_value().has_value() : source.pass_over_value().has_value();
    return read ? std::optional(source.mark().offset) : std::nullopt;
  };
  for (const std::string_view text :
       {R"(["a\"b",{"k\\":"\\\\"},"\\\"x",""] 1)", R"({"\u0022\"":-0.5e+3,"a":[true,null,{}]} 2)",
        R"("\\" "x")", "18446744073709551616 3"}) {
    EXPECT_TRUE(end(text, true)) << text;
    EXPECT_EQ(end(text, false), end(text, true)) << text;
  }
  for (const std::string_view text : {"[\"\xff\"]", "[\"\t\"]", R"(["\x"])", R"({"\q":1})", "1e999"}) {
    EXPECT_TRUE(end(text, false)) << text;
    EXPECT_FALSE(end(text, true)) << text;
  }
  for (const std::string_view text :
       {R"(["a" "b"])", R"(["a\"])", "[1.]", R"({"a" 1})", "[01]", "[tru]", "{1:2}"})
    EXPECT_FALSE(end(text, false)) << text;
}

TEST(JsonRecord, TextIsMetInDocumentOrder) {
  expect_all(read_text<Consent>,
             {{R"({"staffId":"s1"})", "missing field `pinProof` at line 1 column 16"},
              {R"({"staffId":"a","staffId":"b"})", "duplicate field `staffId` at line 1 column 24"},
              {R"({"staffId":1,"a":1})", "invalid type: integer `1`, expected a string at line 1 column 12"},
              {R"(["s1","p","x"])", "trailing characters at line 1 column 11"}});

  // An enumeration's one-key object closes right after its entry, and names the variant before the colon.
  expect_all(read_text<Size>,
             {{R"( {"small" : null} )", R"("small")"},
              {R"({"small":null,"small":null})", "expected value at line 1 column 14"},
              {"{}", "expected value at line 1 column 2"},
              {"{1:null}", "key must be a string at line 1 column 2"},
              {R"({"big" 1})", "unknown variant `big`, expected `small` or `extra_large` at line 1 column 6"},
              {R"({"small" 1})", "expected `:` at line 1 column 10"},
              {R"({"small":0})", "invalid type: integer `0`, expected unit at line 1 column 10"},
              {R"({"small":null)", "EOF while parsing an object at line 1 column 13"},
              {"{", "EOF while parsing a value at line 1 column 1"},
              {"null", "expected value at line 1 column 1"}});

  const auto error = json::from_text<Dish>(R"({"sides":[{"priceMinor":"7"}]})").error();
  EXPECT_EQ(error.path, "sides[0].priceMinor");
  EXPECT_EQ(error.error_class, json::ReadError::Class::Data);
}

/// How a record reads from text that came from outside.
template <class T>
std::string read_outside_text(std::string_view text) {
  const auto record = json::from_text<T>(text, json::UniqueKeys);
  return record ? json::to_text(*record) : record.error().message;
}

TEST(JsonRecord, TextFromOutsideGivesNoKeyTwiceEvenInsideAValueTakenWhole) {
  // Stored text keeps the last of a key inside a value, as a parsed one does.
  expect_all(read_text<Dish>, {{R"({"priceMinor":1,"x":{"a":1,"a":2}})",
                                R"({"priceMinor":1,"note":null,"port":9100,"x":{"a":2}})"}});
  expect_all(
      read_outside_text<Dish>,
      {{R"({"priceMinor":1,"x":{"a":1,"b":[{"c":1}]}})",
        R"({"priceMinor":1,"note":null,"port":9100,"x":{"a":1,"b":[{"c":1}]}})"},
       {R"({"priceMinor":1,"x":{"a":1,"a":2}})", "duplicate field `a` at line 1 column 30"},
       {R"({"priceMinor":1,"x":[{"c":1,"c":1}]})", "duplicate field `c` at line 1 column 31"},
       {R"({"priceMinor":1,"priceMinor":2})", "duplicate field `priceMinor` at line 1 column 28"},
       // A key that the record skips is skipped each time.
       {R"({"priceMinor":1,"y":{"a":1,"a":2},"y":1})", R"({"priceMinor":1,"note":null,"port":9100})"}});
  EXPECT_EQ(error_of(json::from_text<json::Value>(R"({"b":1,"b":2})", json::UniqueKeys)),
            "duplicate field `b` at line 1 column 10");
  EXPECT_EQ(must(json::parse(R"({"b":1,"b":2})")).dump(), R"({"b":2})");
}

TEST(JsonRecord, AnObjectsMembersAreFoundOnceAndReadInTheWholeText) {
  constexpr std::array<std::string_view, 3> keys = {"code", "dish", "none"};
  const std::string text = R"({"dish":{"priceMinor":"7"}, "skipped":[1,{"a":2}],"code":"c"})";
  const auto offsets = must(json::find_members(text, keys));
  ASSERT_TRUE(offsets[0] && offsets[1]);
  EXPECT_FALSE(offsets[2]);
  std::string code;
  must(json::read_text_at(json::type_of<std::string>(), &code, text, *offsets[0]));
  EXPECT_EQ(code, "c");
  Dish dish;
  const auto error = json::read_text_at(json::type_of<Dish>(), &dish, text, *offsets[1]).error();
  EXPECT_EQ(error.message, "invalid type: string \"7\", expected i64 at line 1 column 25");
  EXPECT_EQ(error.path, "priceMinor");

  const auto repeated = json::find_members(R"({"code":"a","dish":{},"code":"b"})", keys).error();
  EXPECT_EQ(repeated.message, "duplicate field `code` at line 1 column 28");
  EXPECT_EQ(repeated.path, "code");
  EXPECT_EQ(repeated.error_class, json::ReadError::Class::Data);
  // What no key names has to be JSON still; a text that is JSON but no object names nothing.
  EXPECT_EQ(json::find_members(R"({"other":[1,]})", keys).error().message,
            "trailing comma at line 1 column 13");
  EXPECT_EQ(json::find_members("[1] x", keys).error().message, "trailing characters at line 1 column 5");
  EXPECT_EQ(must(json::find_members("[1]", keys)), std::vector<std::optional<std::size_t>>(3));
}

TEST(JsonRecord, ValuesAreMetInKeyOrder) {
  expect_all(read_value_as_text<Consent>,
             {{"{}", "missing field `staffId`"},
              {R"({"staffId":1,"a":1})", "unknown field `a`, expected `staffId` or `pinProof`"},
              {R"(["s1","p"])", R"({"staffId":"s1","pinProof":"p"})"},
              {R"(["s1"])", "invalid length 1, expected struct Consent with 2 elements"},
              {R"(["s1","p","x"])", "invalid length 3, expected fewer elements in array"},
              {"null", "invalid type: null, expected struct Consent"},
              {R"("a\"b")", R"(invalid type: string "a\"b", expected struct Consent)"}});
}

TEST(JsonRecord, PresenceAndRangesFollowTheDeclaration) {
  expect_all(read_value_as_text<Dish>,
             {{R"({"priceTetri":5})", R"({"priceMinor":5,"note":null,"port":9100})"},
              {R"([5,null,{"small":null},1,true,[],null])",
               R"({"priceMinor":5,"note":null,"size":"small","port":1,"default":true,"offers":null})"},
              {R"({"priceMinor":5,"offers":[],"x":{"b":1,"a":2}})",
               R"({"priceMinor":5,"note":null,"port":9100,"offers":[],"x":{"a":2,"b":1}})"},
              {R"({"priceMinor":-9223372036854775808,"port":65535,"default":false})",
               R"({"priceMinor":-9223372036854775808,"note":null,"port":65535})"},
              {"[5]", "invalid length 1, expected struct Dish with 8 elements"},
              {R"({"priceMinor":1,"priceTetri":1})", "duplicate field `priceMinor`"},
              {R"({"port":null})", "invalid type: null, expected u16"},
              {R"({"port":-1})", "invalid value: integer `-1`, expected u16"},
              {R"({"priceMinor":9223372036854775808})",
               "invalid value: integer `9223372036854775808`, expected i64"},
              {R"({"priceMinor":17.0})", "invalid type: floating point `17.0`, expected i64"},
              {R"({"sides":{}})", "invalid type: map, expected a sequence"},
              {R"({"size":"big"})", "unknown variant `big`, expected `small` or `extra_large`"},
              {R"({"size":{"small":1}})", "invalid type: integer `1`, expected unit"},
              {R"({"size":{}})", "invalid value: map, expected map with a single key"},
              {R"({"size":5})", "invalid type: integer `5`, expected string or map"}});
  EXPECT_EQ(json::to_value(Dish{.price_minor = 5}).dump(), R"({"note":null,"port":9100,"priceMinor":5})");
}

TEST(JsonRecord, ALenientFieldThatDoesNotReadIsLeftAbsent) {
  for (const auto reading : {read_text<Sighting>, read_value_as_text<Sighting>}) {
    expect_all(reading, {{R"({"orderId":1,"deviceId":"a"})", R"({"deviceId":"a","orderId":null})"},
                         {R"({"deviceId":"a","orderId":{"x":[1]}})", R"({"deviceId":"a","orderId":null})"},
                         {R"({"deviceId":"a","orderId":"7"})", R"({"deviceId":"a","orderId":"7"})"}});
  }
  EXPECT_EQ(read_text<Sighting>(R"({"orderId":1,"deviceId":2})"),
            "invalid type: integer `2`, expected a string at line 1 column 25");
  EXPECT_EQ(read_text<Sighting>(R"({"deviceId":"a","orderId":[1})"),
            "expected `,` or `]` at line 1 column 29");
}

TEST(JsonRecord, AListWithLenientEntriesLeavesOutWhatIsNoRecord) {
  for (const auto reading : {read_text<Round>, read_value_as_text<Round>}) {
    expect_all(reading,
               {{R"({"sightings":[{"deviceId":"a"},7,null,"b",true,["c",null]]})",
                 R"({"sightings":[{"deviceId":"a","orderId":null},{"deviceId":"c","orderId":null}]})"},
                {R"({"sightings":[],"later":[1,{"deviceId":"d"}]})",
                 R"({"sightings":[],"later":[{"deviceId":"d","orderId":null}]})"},
                {R"({"sightings":[],"later":[{"orderId":"7"}]})", R"({"sightings":[]})"}});
  }
  EXPECT_EQ(read_text<Round>(R"({"sightings":[7,{"orderId":"7"}]})"),
            "missing field `deviceId` at line 1 column 31")
      << "a record that does not read still fails the list";
  const auto whole =
      json::from_text<std::vector<Sighting>>(R"([{"deviceId":"a"},"b"])", json::LenientEntries);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->size(), 1U);
  EXPECT_FALSE(json::from_text<std::vector<Sighting>>(R"([{"deviceId":"a"},"b"])"));
}

TEST(JsonRecord, UnionsAndOtherShapes) {
  expect_all(read_value_as_text<Target>,
             {{R"({"code":"7","kind":"coded"})", R"({"kind":"coded","code":"7"})"},
              {R"(["coded","7"])", R"({"kind":"coded","code":"7"})"},
              {R"({"kind":"none","other":1})", R"({"kind":"none"})"},
              {R"({"kind":"Coded"})", "unknown variant `Coded`, expected `none` or `coded`"},
              {"{}", "missing field `kind`"}});
  expect_all(read_text<Hit>,
             {{R"({"value":[["a",1]],"kind":"many"})", R"({"kind":"many","value":[["a",1]]})"},
              {R"({"kind":"none"})", R"({"kind":"none"})"}});
  expect_all(read_text<std::vector<Barcode>>,
             {{R"(["1",{"code":"2"}])", R"(["1",{"code":"2"}])"},
              {R"([["1"]])", "data did not match any variant of untagged enum Barcode at line 1 column 6"}});
  expect_all(read_value_as_text<Portion>, {{R"({"per":2})", R"({"perMilli":2000})"},
                                           {R"({"per":-2})", "negative portion"},
                                           {"{}", "missing field `per`"}});
  expect_all(read_text<std::array<u8, 2>>,
             {{"[1,2]", "[1,2]"},
              {"[1]", "invalid length 1, expected a tuple of size 2 at line 1 column 3"},
              {"[1,2,3]", "trailing characters at line 1 column 6"},
              {"[1,256]", "invalid value: integer `256`, expected u8 at line 1 column 6"}});
  EXPECT_EQ(must(json::from_text<json::Map<i64>>(R"({"a":1,"a":2})")).at("a"), 2);
}

TEST(JsonRecord, AFlattenedGroupsKeysStandBesideTheOuterRecordsInItsSpelling) {
  const Refund refund{.amount_minor = 5, .approval = {.staff_id = "s1"}, .reason = "cold"};
  EXPECT_EQ(json::to_text(refund), R"({"amount_minor":5,"staff_id":"s1","reason":"cold"})");
  for (const auto reading : {read_text<Refund>, read_value_as_text<Refund>}) {
    expect_all(reading, {{R"({"amount_minor":5,"staff_id":"s1","perm":"void","reason":"r"})",
                          R"({"amount_minor":5,"staff_id":"s1","perm":"void","reason":"r"})"},
                         {R"([5,"s1",null,"r"])", R"({"amount_minor":5,"staff_id":"s1","reason":"r"})"}});
  }
  expect_all(
      read_value_as_text<Refund>,
      {{R"({"amount_minor":5,"reason":"r"})", "missing field `staff_id`"},
       {R"({"amount_minor":5,"staff_id":"s1","reason":"r","approval":{}})",
        "unknown field `approval`, expected one of `amount_minor`, `staff_id`, `perm`, `reason`"},
       {R"({"amount_minor":5,"staff_id":1,"reason":"r"})", "invalid type: integer `1`, expected a string"}});
  EXPECT_EQ(json::from_text<Refund>(R"({"amount_minor":5,"staff_id":1,"reason":"r"})").error().path,
            "staff_id");
  EXPECT_EQ(must(json::from_text<Refund>(R"({"amount_minor":5,"staff_id":"s1","perm":"p","reason":"r"})"))
                .approval.permission,
            "p");

  const auto& fields = json::type_of<Refund>().fields;
  ASSERT_EQ(fields.size(), 4U);
  EXPECT_EQ(fields[2].name, "permission");
  EXPECT_TRUE(fields[2].has(json::OmitAbsent) && fields[2].has(json::Strict) &&
              !fields[2].has(json::Flatten));
  EXPECT_FALSE(fields[3].has(json::OmitAbsent));
  EXPECT_EQ(fields[1].doc, "Who let it through.");
  EXPECT_EQ(json::type_of<Approval>().fields[0].doc, "");
  EXPECT_THROW((void)json::type_of<NotAGroup>(), std::logic_error);
  EXPECT_THROW((void)json::type_of<TwiceNamed>(), std::logic_error);
}

TEST(JsonRecord, ATemplateGivesEachOfItsRecordsTheNameItIsHanded) {
  expect_all(read_value_as_text<Sent<"KitchenSent">>,
             {{"null", "invalid type: null, expected struct KitchenSent"},
              {R"({"orderId":"o","x":1})", "unknown field `x`, expected `orderId`"}});
  EXPECT_EQ(json::type_of<Sent<"BarSent">>().name, "BarSent");
}

TEST(JsonRecord, EnumerationsAndUnionsCarryTheirDocumentation) {
  EXPECT_EQ(json::type_of<Size>().doc, "How big a dish is.");
  EXPECT_EQ(json::type_of<Target>().doc, "Where a dish goes.");
  EXPECT_EQ(json::type_of<Hit>().doc, "");
  EXPECT_THAT(json::type_of<Size>().wire_docs, testing::ElementsAre("", "Two portions on one plate."));
  EXPECT_EQ(json::type_of<Target>().fields[1].doc, "To the code it names.");
  EXPECT_THROW((void)json::type_of<Misdocumented>(), std::logic_error);
}

}  // namespace
}  // namespace tessaron
