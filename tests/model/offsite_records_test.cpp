/*
 * Checks how a backup destination is read and written and how the reports of a run and of the
 * overall state look as JSON. Destinations make a round trip through `read_back`; the two reports
 * are only written, starting from default values to show which keys stand as null, zero or an
 * empty list.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/offsite.h"

namespace tessaron {
namespace {

// Any error becomes the same marker, so the cases say that a text is refused, not why.
std::string read_back(std::string_view text) {
  const auto destination = json::from_text<OffsiteDestination>(text);
  return destination ? json::to_text(*destination) : "(refused)";
}

TEST(OffsiteRecords, ADestinationIsAFolderTaggedFirst) {
  // The tag may stand second in an object but is written first; in an array it must come first. An
  // unknown kind, a missing kind and a missing path are each refused.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"path":"/mnt/nas","kind":"localPath"})", R"({"kind":"localPath","path":"/mnt/nas"})"},
      {R"(["localPath","/mnt/nas"])", R"({"kind":"localPath","path":"/mnt/nas"})"},
      {R"({"kind":"s3","path":"/mnt/nas"})", "(refused)"},
      {R"({"path":"/mnt/nas"})", "(refused)"},
      {R"({"kind":"localPath"})", "(refused)"},
  };
  for (const auto& [text, written] : cases) EXPECT_EQ(read_back(text), written) << text;
}

TEST(OffsiteRecords, ARunReportWritesEveryKeyAndItsBuildAsARecord) {
  EXPECT_EQ(json::to_text(OffsiteRunReport{}),
            R"({"built":null,"uploaded":[],"photosUploaded":0,"photosSkipped":0,"pruned":[],)"
            R"("photosRefilled":0,"photosMissing":0,"queued":0,"error":null})");
  // A build is nested as an object in place of null, and its own unset date is written as null
  // inside it.
  EXPECT_EQ(
      json::to_text(OffsiteRunReport{.built = QueuedBuild{.name = "a", .archive_bytes = 7, .events = 3}}),
      R"({"built":{"name":"a","archiveBytes":7,"events":3,"coveredDate":null},"uploaded":[],)"
      R"("photosUploaded":0,"photosSkipped":0,"pruned":[],"photosRefilled":0,"photosMissing":0,)"
      R"("queued":0,"error":null})");
  EXPECT_EQ(json::to_text(OffsiteStatus{.encrypted = true}),
            R"({"destination":null,"lastOk":null,"lastArchive":null,"lastError":null,"queued":0,)"
            R"("encrypted":true})");
}

}  // namespace
}  // namespace tessaron
