#include <gtest/gtest.h>

#include "json/json.h"
#include "model/backup.h"
#include "model/catalog.h"
#include "model/command_failure.h"
#include "model/pairing.h"
#include "model/peripheral.h"
#include "model/replica.h"
#include "model/submit.h"

namespace tessaron {
namespace {

// What the front end reads of these answers: every key present, in this order, an absent value as null.

TEST(Answers, SubmitOutcomesAlwaysCarryTheBufferedOrder) {
  const Event event{.epoch = 1,
                    .seq = 7,
                    .event_id = "e",
                    .command_id = "c",
                    .type = "order.opened",
                    .v = 1,
                    .business_date = "2026-03-01",
                    .payload = json::Value(json::Object{}),
                    .created_at = "t"};
  EXPECT_EQ(json::to_text(SubmitOutcome{.events = {event}}),
            R"({"events":[{"epoch":1,"seq":7,"eventId":"e","commandId":"c","type":"order.opened","v":1,)"
            R"("businessDate":"2026-03-01","payload":{},"createdAt":"t"}],"duplicate":false,)"
            R"("bufferedLocalOrderId":null})");
  EXPECT_EQ(json::to_text(SubmitOutcome{.buffered_local_order_id = "local-1"}),
            R"({"events":[],"duplicate":false,"bufferedLocalOrderId":"local-1"})");
}

TEST(Answers, LifecycleRecordsWriteEveryKeyInOrder) {
  EXPECT_EQ(json::to_text(MintedPairingCode{.code = "012345", .ttl_seconds = 300}),
            R"({"code":"012345","ttlSeconds":300})");
  EXPECT_EQ(json::to_text(ProbedMaster{}), R"({"masterDeviceId":"","certSha256":null})");
  EXPECT_EQ(json::to_text(RejoinResult{
                .profile = {.role = "terminal"}, .report = "r", .report_path = "/p", .lost_events = 2}),
            R"({"profile":{"role":"terminal"},"report":"r","reportPath":"/p","lostEvents":2})");
  EXPECT_EQ(json::to_text(
                ClearOutcome{.cleared = {.events = 9, .orders = 2, .new_epoch = 3}, .backup_name = "b.db"}),
            R"({"cleared":{"events":9,"orders":2,"newEpoch":3},"backupName":"b.db","reportPath":null})");
}

TEST(Answers, DevicesAndBackupsWriteUnknownsAsNull) {
  EXPECT_EQ(json::to_text(ScaleReadingEvent{.path = "/dev/hidraw0",
                                            .status = ScaleStatus::Stable,
                                            .unit = ScaleUnit::Kilogram,
                                            .value_milli = 1250}),
            R"({"path":"/dev/hidraw0","status":"stable","unit":"kg","valueMilli":1250,"raw":[]})");
  EXPECT_TRUE(json::to_text(ScaleReadingEvent{.raw = {3, 255}}).ends_with(R"("raw":[3,255]})"));
  EXPECT_EQ(json::to_text(HidScaleInfo{.path = "p", .vid = 1, .pid = 2}),
            R"({"path":"p","vid":1,"pid":2,"manufacturer":null,"product":null,"serialNumber":null,)"
            R"("likely":false})");
  EXPECT_EQ(json::to_text(UsbDeviceInfo{.vendor_id = 1208, .product_id = 514, .description = "TM"}),
            R"({"vendorId":1208,"productId":514,"description":"TM"})");
  EXPECT_EQ(json::to_text(BackupFile{
                .name = "old.db", .path = "/b/old.db", .bytes = 4096, .created_at = "2025-01-02T03:04:05Z"}),
            R"({"name":"old.db","path":"/b/old.db","bytes":4096,"createdAt":"2025-01-02T03:04:05Z",)"
            R"("appVersion":null,"reason":null})");
}

TEST(Answers, ABarcodeNamesNothingOneItemOrTheItemsThatCollide) {
  EXPECT_EQ(json::to_text(BarcodeHit{}), R"({"kind":"none"})");
  EXPECT_EQ(json::to_text(BarcodeHit{BarcodeMatch{.brand = "b", .catalog_item_id = "i"}}),
            R"({"kind":"one","value":{"brand":"b","catalog_item_id":"i"}})");
  EXPECT_EQ(json::to_text(BarcodeHit{BarcodeCandidates{{"b1", "i1"}, {"b2", "i2"}}}),
            R"({"kind":"ambiguous","value":[["b1","i1"],["b2","i2"]]})");
}

TEST(Answers, FailuresAreTaggedByTheirKindFirst) {
  EXPECT_EQ(json::to_text(CommandFailure{InternalFailure{"master unreachable"}}),
            R"({"kind":"internal","message":"master unreachable"})");
  const auto refusal = rejection_of(with_permission(forbidden("no"), "devices.write").error());
  EXPECT_EQ(json::to_text(CommandFailure{RejectedFailure{refusal}}),
            R"({"kind":"rejected","rejection":{"code":"FORBIDDEN","message":"no",)"
            R"("permission":"devices.write","reason":null}})");
}

}  // namespace
}  // namespace tessaron
