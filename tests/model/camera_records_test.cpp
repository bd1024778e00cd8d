#include <gtest/gtest.h>

#include "json/json.h"
#include "model/cameras.h"
#include "model/restreamer.h"
#include "support/record_shape.h"
#include "support/support.h"

/// What the camera providers hand over for one HTTP request or RTSP probe, and the answers that come back.
namespace tessaron {
namespace {

using test::expect_reads;

const shapes::Described camera_records[] = {
    {&json::type_of<CameraHttpRequest>, false,
     "url:s method:s headers:[] body:s? insecureTls:b timeoutMs:u32? username:s? password:s?",
     "body timeoutMs password"},
    {&json::type_of<CameraHttpResponse>, false, "status:u16 contentType:s? bodyBase64:s",
     "status contentType"},
    {&json::type_of<RtspRequest>, false, "url:s method:s username:s? password:s? timeoutMs:u32?",
     "username password timeoutMs"},
    {&json::type_of<RtspResponse>, false, "status:u16 reason:s headers:[] body:s authenticated:b",
     "status reason headers"},
    {&json::type_of<StreamRequest>, false, "name:s url:s insecureTls:b baseUrl:s?", ""},
    {&json::type_of<RestreamerStatus>, false, "running:b baseUrl:s message:s? bundled:b version:s?",
     "running"},
};

TEST(CameraRecords, AreDescribedWithEveryKeyAlwaysWritten) {
  shapes::expect_keys(camera_records);
  shapes::expect_documentation(camera_records);
  // Headers cross as a list of [name, value] pairs, never a map: a name may come twice.
  const auto& pair = json::type_of<CameraHttpRequest>().fields[2].type().element();
  ASSERT_EQ(pair.kind, json::Type::Kind::Tuple);
  ASSERT_EQ(pair.fields.size(), 2u);
  for (const auto& field : pair.fields) EXPECT_EQ(field.type().kind, json::Type::Kind::String);
  EXPECT_EQ(&json::type_of<RtspResponse>().fields[2].type(),
            &json::type_of<CameraHttpRequest>().fields[2].type());
}

TEST(CameraRecords, AnHttpRequestReadsWhatTheProviderSendsAndNamesWhatIsWrong) {
  constexpr std::string_view bare =
      R"({"url":"http://cam/snap","method":"get","headers":[],"insecureTls":false})";
  constexpr std::string_view bare_read =
      R"({"body":null,"headers":[],"insecureTls":false,"method":"get","password":null,"timeoutMs":null,)"
      R"("url":"http://cam/snap","username":null})";
  const auto with = [&](std::string_view key, std::string_view value) {
    auto request = test::parsed(bare);
    request.set(std::string(key), test::parsed(value));
    return request.dump();
  };
  const auto headers = with("headers", R"([["X-API-Key","k"],["X-API-Key","l"]])");
  const auto object_headers = with("headers", R"({"X-API-Key":"k"})");
  const auto null_headers = with("headers", "null");
  const auto short_pair = with("headers", R"([["X-API-Key"]])");
  const auto long_pair = with("headers", R"([["a","b","c"]])");
  const auto number_value = with("headers", R"([["a",1]])");
  const auto null_tls = with("insecureTls", "null");
  const auto largest = with("timeoutMs", "4294967295");
  const auto too_large = with("timeoutMs", "4294967296");
  const auto negative = with("timeoutMs", "-1");
  const auto fraction = with("timeoutMs", "2500.0");
  const auto text_limit = with("timeoutMs", R"("2500")");
  const auto snake = with("timeout_ms", "5");
  expect_reads<CameraHttpRequest>({
      {bare, bare_read},
      {headers,
       R"({"body":null,"headers":[["X-API-Key","k"],["X-API-Key","l"]],"insecureTls":false,"method":"get",)"
       R"("password":null,"timeoutMs":null,"url":"http://cam/snap","username":null})"},
      {R"(["http://cam/snap","get",[],null,false,null,null,null])", bare_read},
      {R"(["http://cam/snap","get",[],null,false,null,null])",
       "invalid length 7, expected struct CameraHttpRequest with 8 elements"},
      {R"(["http://cam/snap","get",[],null,false,null,null,null,null])",
       "invalid length 9, expected fewer elements in array"},
      {R"({"url":"u","method":"GET","headers":[],"body":"b","timeoutMs":1,"username":"a","password":"p"})",
       "missing field `insecureTls`"},
      {R"({"url":"u","method":"GET","insecureTls":true})", "missing field `headers`"},
      {object_headers, "invalid type: map, expected a sequence"},
      {null_headers, "invalid type: null, expected a sequence"},
      {short_pair, "invalid length 1, expected a tuple of size 2"},
      {long_pair, "invalid length 3, expected fewer elements in array"},
      {number_value, "invalid type: integer `1`, expected a string"},
      {null_tls, "invalid type: null, expected a boolean"},
      {largest,
       std::string(bare_read).replace(bare_read.find("\"timeoutMs\":null"), 16, "\"timeoutMs\":4294967295")},
      {too_large, "invalid value: integer `4294967296`, expected u32"},
      {negative, "invalid value: integer `-1`, expected u32"},
      {fraction, "invalid type: floating point `2500.0`, expected u32"},
      {text_limit, R"(invalid type: string "2500", expected u32)"},
      {snake, bare_read},
      {"\"http://cam\"", R"(invalid type: string "http://cam", expected struct CameraHttpRequest)"},
  });
}

TEST(CameraRecords, AnRtspRequestNeedsOnlyItsAddressAndMethod) {
  constexpr std::string_view read =
      R"({"method":"OPTIONS","password":null,"timeoutMs":null,"url":"rtsp://cam/live","username":null})";
  expect_reads<RtspRequest>({
      {R"({"url":"rtsp://cam/live","method":"OPTIONS"})", read},
      {R"(["rtsp://cam/live","OPTIONS",null,null,null])", read},
      {R"(["rtsp://cam/live","OPTIONS",null,null])",
       "invalid length 4, expected struct RtspRequest with 5 elements"},
      {R"({"url":"rtsp://cam/live","username":"ana"})", "missing field `method`"},
      {R"({"method":"OPTIONS"})", "missing field `url`"},
      {R"({"url":"rtsp://cam/live","method":"DESCRIBE","username":"ana","password":"p@ss","timeoutMs":60000})",
       R"({"method":"DESCRIBE","password":"p@ss","timeoutMs":60000,"url":"rtsp://cam/live","username":"ana"})"},
  });
}

TEST(CameraRecords, AStreamRequestNeedsItsNameSourceAndTlsChoice) {
  constexpr std::string_view read =
      R"({"baseUrl":null,"insecureTls":false,"name":"door","url":"rtsp://u:p%40ss@cam/1"})";
  expect_reads<StreamRequest>({
      {R"({"name":"door","url":"rtsp://u:p%40ss@cam/1","insecureTls":false})", read},
      {R"({"name":"door","url":"rtsp://u:p%40ss@cam/1","insecureTls":false,"baseUrl":null})", read},
      {R"(["door","rtsp://u:p%40ss@cam/1",false,null])", read},
      {R"(["door","rtsp://u:p%40ss@cam/1",false])",
       "invalid length 3, expected struct StreamRequest with 4 elements"},
      {R"({"name":"door","url":"rtsp://cam/1"})", "missing field `insecureTls`"},
      {R"({"name":"door","url":"rtsp://cam/1","insecureTls":null})",
       "invalid type: null, expected a boolean"},
      {R"({"url":"rtsp://cam/1","insecureTls":true})", "missing field `name`"},
      {R"({"name":"door","url":7,"insecureTls":true})", "invalid type: integer `7`, expected a string"},
      {"[]", "invalid length 0, expected struct StreamRequest with 4 elements"},
  });
}

TEST(CameraRecords, AnswersAreWrittenWithEveryKeyInOrder) {
  EXPECT_EQ(json::to_text(CameraHttpResponse{.status = 204}),
            R"({"status":204,"contentType":null,"bodyBase64":""})");
  EXPECT_EQ(
      json::to_text(CameraHttpResponse{.status = 200, .content_type = "image/jpeg", .body_base64 = "/9g="}),
      R"({"status":200,"contentType":"image/jpeg","bodyBase64":"/9g="})");
  EXPECT_EQ(json::to_text(RtspResponse{.status = 200, .reason = "OK"}),
            R"({"status":200,"reason":"OK","headers":[],"body":"","authenticated":false})");
  EXPECT_EQ(json::to_text(RtspResponse{.status = 200,
                                       .reason = "OK",
                                       .headers = {{"CSeq", "2"}, {"Content-Type", "application/sdp"}},
                                       .body = "v=0\r\n",
                                       .authenticated = true}),
            R"({"status":200,"reason":"OK","headers":[["CSeq","2"],["Content-Type","application/sdp"]],)"
            R"("body":"v=0\r\n","authenticated":true})");
  EXPECT_EQ(json::to_text(RestreamerStatus{.base_url = "http://127.0.0.1:11984", .message = "Nothing."}),
            R"({"running":false,"baseUrl":"http://127.0.0.1:11984","message":"Nothing.","bundled":false,)"
            R"("version":null})");
}

}  // namespace
}  // namespace tessaron
