/*
 * Calls `camera_rtsp` and `camera_http` against scripted local peers and compares the answers word
 * for word. The peers demand Basic credentials first, so each successful call covers two
 * exchanges: the challenge and the repeat with the password. The second test needs no peer,
 * because its requests are refused before a camera would be asked.
 */
#include <gmock/gmock.h>

#include "base/encoding.h"
#include "support/app/app_test.h"
#include "support/scripted_peer.h"

/// The camera providers' two commands as the front end calls them, on a device that is not even set up.
namespace tessaron::test {
namespace {

using CameraCommands = AppTest;
using Reply = ScriptedPeer::Reply;

TEST_F(CameraCommands, CarryARequestToTheCameraAndBackItsAnswer) {
  // Answers 200 only to a request that carries the credentials, so a client that ignored the
  // challenge would end with the 401.
  ScriptedPeer camera([](std::size_t, const std::string& request) {
    if (!request.contains("Authorization: Basic YW5hOnNlY3JldA==")) {
      return Reply{"RTSP/1.0 401 Unauthorized\r\nCSeq: 1\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n\r\n"};
    }
    // The length of 5 counts `v=0` and the line break of two characters.
    return Reply{"RTSP/1.0 200 OK\r\nCSeq: 2\r\nContent-Length: 5\r\n\r\nv=0\r\n"};
  });
  // The method is given in lower case and still accepted. Only the headers of the final answer
  // come back, as the CSeq of 2 shows, and `authenticated` tells that the password was needed.
  EXPECT_EQ(
      answer("camera_rtsp",
             fmt::format(R"({{"request":{{"url":"rtsp://127.0.0.1:{}/live","method":"describe",)"
                         R"("username":"ana","password":"secret"}}}})",
                         camera.port)),
      R"({"status":"ok","data":{"status":200,"reason":"OK","headers":[["CSeq","2"],["Content-Length","5"]],)"
      R"("body":"v=0\r\n","authenticated":true}})");

  ScriptedPeer snapshot([](std::size_t, const std::string& request) {
    if (!request.contains("Authorization: Basic YW5hOnNlY3JldA=="))
      return Reply{
          "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"\r\nContent-Length: 0\r\n\r\n"};
    // These bytes are not valid UTF-8, which is why this command returns its body in base64.
    return Reply{"HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 3\r\n\r\n\xff\xd8\xff"};
  });
  // The request is given as an array here, its fields read by position, whereas the other calls
  // name them.
  EXPECT_EQ(
      answer("camera_http",
             fmt::format(
                 R"({{"request":["http://127.0.0.1:{}/snap.jpg","GET",[],null,false,null,"ana","secret"]}})",
                 snapshot.port)),
      fmt::format(R"({{"status":"ok","data":{{"status":200,"contentType":"image/jpeg","bodyBase64":"{}"}}}})",
                  base64("\xff\xd8\xff")));
}

TEST_F(CameraCommands, RefuseWhatCannotBeReadAndSayWhyNoAnswerCame) {
  // Columns count through the whole argument text, not just the request. In the first case
  // `{"request":` takes 11 characters and the object 25, so its closing brace, where the missing
  // field is noticed, is column 36.
  for (
      const auto& [command, arguments, error] :
      std::vector<std::tuple<std::string, std::string, std::string>>{
          {"camera_rtsp", R"({"request":{"url":"rtsp://cam/live"}})",
           "invalid args `request` for command `camera_rtsp`: missing field `method` at line 1 column 36"},
          {"camera_rtsp", R"({"request":["rtsp://cam/live","OPTIONS",null,null]})",
           "invalid args `request` for command `camera_rtsp`: invalid length 4, expected struct RtspRequest with 5 "
           "elements at line 1 column 50"},
          {"camera_http", R"({"request":{"url":"http://cam/","method":"GET","headers":[]}})",
           "invalid args `request` for command `camera_http`: missing field `insecureTls` at line 1 column 60"},
          {"camera_http",
           R"({"request":{"url":"http://cam/","method":"GET","headers":{},"insecureTls":false}})",
           "invalid args `request` for command `camera_http`: invalid type: map, expected a sequence at line 1 "
           "column 57"},
      }) {
    EXPECT_EQ(failure(command, arguments), error) << arguments;
  }
  // These two read correctly as arguments and are refused for what they ask: a scheme that this
  // check does not handle, and a method with a space in it.
  EXPECT_EQ(
      answer("camera_rtsp", R"({"request":{"url":"rtsps://cam/live","method":"OPTIONS"}})"),
      R"({"status":"error","error":{"kind":"internal","message":"an rtsps:// stream cannot be checked from )"
      R"(here — it is verified when the view is opened live"}})");
  EXPECT_EQ(answer("camera_http",
                   R"({"request":{"url":"http://cam/","method":"GE T","headers":[],"insecureTls":false}})"),
            R"({"status":"error","error":{"kind":"internal","message":"unsupported HTTP method \"GE T\""}})");
}

}  // namespace
}  // namespace tessaron::test
