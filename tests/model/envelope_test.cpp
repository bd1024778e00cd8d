// The envelopes are what devices of different builds say to one another, so their forms are pinned here.
#include "model/envelope.h"

#include "model/command_failure.h"
#include "model/display.h"
#include "model/reference_data.h"
#include "support/support.h"

namespace tessaron {
namespace {

using test::Cases;
using test::expect_all;
using test::read_value_as_text;

using test::parsed;

std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(CommandEnvelope, TakesAnyTextButNotNullAndBoundsThePayloadsDepth) {
  EXPECT_EQ(read_value_as_text<Command>(
                R"({"commandId":"c","type":"t","deviceId":"d","staffId":null,"issuedAt":"i","payload":{}})"),
            "invalid type: null, expected a string");
  const auto with_payload = [](const std::string& payload) {
    return R"({"commandId":"c","type":"t","deviceId":"d","staffId":"s","issuedAt":"i","payload":)" + payload +
           "}";
  };
  // The envelope is the first of the 127 levels that a text may nest.
  EXPECT_TRUE(json::from_text<Command>(with_payload(nested(126))));
  EXPECT_THAT(test::error_of(json::from_text<Command>(with_payload(nested(127)))),
              testing::StartsWith("recursion limit exceeded"));
}

TEST(CommandEnvelope, NumbersAndKeyOrderSurviveTheOfflineBuffer) {
  const Command command{
      .command_id = "c",
      .type = "item.add",
      .device_id = "d",
      .staff_id = "s",
      .issued_at = "i",
      .payload = parsed(R"({"qty":18446744073709551615,"name":"x","price":-1,"rate":1.5})")};
  const auto kept = json::to_text(json::to_value(command));
  EXPECT_EQ(
      kept,
      R"({"commandId":"c","deviceId":"d","issuedAt":"i",)"
      R"("payload":{"name":"x","price":-1,"qty":18446744073709551615,"rate":1.5},"staffId":"s","type":"item.add"})");
  EXPECT_EQ(json::to_text(test::must(json::from_text<Command>(kept))),
            R"({"commandId":"c","type":"item.add","deviceId":"d","staffId":"s","issuedAt":"i",)"
            R"("payload":{"name":"x","price":-1,"qty":18446744073709551615,"rate":1.5}})");
}

TEST(EventEnvelope, ReadsWhatAMasterSends) {
  constexpr std::string_view head = R"("epoch":1,"seq":2,"eventId":"e","commandId":"c","type":"t","v":1,)";
  const auto event = [&](std::string_view rest) { return "{" + std::string(head) + std::string(rest) + "}"; };
  const std::string written = R"({"epoch":1,"seq":2,"eventId":"e","commandId":"c","type":"t","v":1,)"
                              R"("businessDate":"b","payload":null,"createdAt":"a"})";
  for (const auto* rest : {R"("businessDate":"b","payload":null,"createdAt":"a")",
                           R"("businessDate":"b","orderId":null,"payload":null,"createdAt":"a")",
                           R"("businessDate":"b","actorStaffId":"s","payload":null,"createdAt":"a")"}) {
    EXPECT_EQ(read_value_as_text<Event>(event(rest)), written) << rest;
  }
  expect_all(
      read_value_as_text<Event>,
      {{event(R"("businessDate":"b","createdAt":"a")"), "missing field `payload`"},
       {R"([1,2,"e","c","t",1,"b",null,{}])", "invalid length 9, expected struct Event with 10 elements"},
       {R"([1,2,"e","c","t",1,"b","o",{"b":[],"a":{}},"n"])",
        R"({"epoch":1,"seq":2,"eventId":"e","commandId":"c","type":"t","v":1,"businessDate":"b",)"
        R"("orderId":"o","payload":{"a":{},"b":[]},"createdAt":"n"})"},
       {R"([1,2,"e","c","t",2147483648,"b",null,{},"n"])",
        "invalid value: integer `2147483648`, expected i32"},
       {R"(["1",2,"e","c","t",1,"b",null,{},"n"])", R"(invalid type: string "1", expected i64)"}});

  json::Array events(500, parsed(event(R"("businessDate":"b","payload":{},"createdAt":"a")")));
  events[199].erase("type");
  EXPECT_EQ(test::error_of(json::from_value<std::vector<Event>>(events)), "missing field `type`");
}

TEST(Refusals, TravelWithAllFourKeysAndKnownNamesOnly) {
  expect_all(
      read_value_as_text<Rejection>,
      {{R"([{"FORBIDDEN":null},"m"])",
        R"({"code":"FORBIDDEN","message":"m","permission":null,"reason":null})"},
       {R"({"code":"APPROVAL_REQUIRED","message":"m","permission":"terminal.write","reason":{"kiosk_paused":null}})",
        R"({"code":"APPROVAL_REQUIRED","message":"m","permission":"terminal.write","reason":"kiosk_paused"})"},
       {R"({"code":"stale","message":"m"})",
        "unknown variant `stale`, expected one of `NOT_FOUND`, `ILLEGAL_STATE`, `INVARIANT`, "
        "`APPROVAL_REQUIRED`, `STALE`, `UNAUTHENTICATED`, `FORBIDDEN`, `MASTER_OUTDATED`"},
       {R"({"code":"FORBIDDEN","message":"m","reason":{"kiosk_paused":true}})",
        "invalid type: boolean `true`, expected unit"},
       {R"({"code":"FORBIDDEN","message":"m","reason":{}})",
        "invalid value: map, expected map with a single key"}});
  EXPECT_THAT(
      read_value_as_text<Rejection>(R"({"code":"FORBIDDEN","message":"m","permission":" order.write"})"),
      testing::AllOf(testing::StartsWith("unknown variant ` order.write`, expected one of `order.write`, "),
                     testing::EndsWith("`training.start`, `terminal.write`")));

  // A command's failure goes out as a value, so its members come in key order.
  const CommandFailure refused = RejectedFailure{
      rejection_of(with_permission(approval_required("a manager has to agree"), "order.void").error())};
  EXPECT_EQ(
      json::to_text(json::to_value(refused)),
      R"({"kind":"rejected","rejection":{"code":"APPROVAL_REQUIRED","message":"a manager has to agree",)"
      R"("permission":"order.void","reason":null}})");
  const auto back =
      rejected(*json::from_value<Rejection>(json::to_value(std::get<RejectedFailure>(refused).rejection)));
  EXPECT_EQ(back.error().describe(), "ApprovalRequired: a manager has to agree");
  EXPECT_EQ(back.error().permission, "order.void");
}

TEST(ReplicatedRecords, SkipWhatTheyDoNotKnow) {
  expect_all(read_value_as_text<DisplayShowing>, {{R"({"deviceId":"d","orderId":"o","viewportW":1920})",
                                                   R"({"deviceId":"d","orderId":"o","viewportW":1920.0})"},
                                                  {R"(["d","o"])", R"({"deviceId":"d","orderId":"o"})"},
                                                  {R"({"deviceId":"d"})", "missing field `orderId`"}});
  EXPECT_EQ(
      read_value_as_text<StaffRow>(
          R"({"id":"s","name":"N","role":"gm","pinHash":null,"active":true,"source":"sync",)"
          R"("Id":"x","pin_hash":"h"})"),
      R"({"id":"s","name":"N","role":"gm","pinHash":null,"active":true,"source":"sync","avatarUrl":null})");
}

}  // namespace
}  // namespace tessaron
