import { describe, expect, it } from "vitest";
import { canonicalRtsp, parseRtspAddress, rtspAddressText, splitCredentials } from "./address";

describe("a pasted camera address", () => {
  it.each([
    ["rtsp://viewer:p@ss@10.0.0.5/stream", "rtsp://10.0.0.5/stream", "viewer", "p@ss"],
    [
      "rtsp://admin:pa%2Fss%40x@cam.local:8554/live?ch=1",
      "rtsp://cam.local:8554/live?ch=1",
      "admin",
      "pa/ss@x",
    ],
    ["rtsp://admin:se/cr@t@cam/h264", "rtsp://cam/h264", "admin", "se/cr@t"],
    ["  http://snap:50%off@10.0.0.5/snapshot.jpg ", "http://10.0.0.5/snapshot.jpg", "snap", "50%off"],
    ["rtsp://only-user@cam/a", "rtsp://cam/a", "only-user", undefined],
    ["rtsp://cam/stream@1", "rtsp://cam/stream@1", undefined, undefined],
    ["rtsp://cam:554/a@b", "rtsp://cam:554/a@b", undefined, undefined],
    ["rtsp://cam/a?user=x@y", "rtsp://cam/a?user=x@y", undefined, undefined],
  ])("%s gives %s, its user and password apart", (text, address, username, password) => {
    expect(splitCredentials(text)).toEqual({
      address,
      ...(username && { username }),
      ...(password && { password }),
    });
  });

  it("reads an RTSP address whole and writes it back without what it carried", () => {
    const parsed = parseRtspAddress("RTSP://viewer:p%40ss@[fe80::1]:0554");
    expect(parsed).toEqual({
      scheme: "rtsp",
      host: "[fe80::1]",
      port: 554,
      path: "/",
      username: "viewer",
      password: "p@ss",
    });
    if (!parsed) return;
    expect(canonicalRtsp(parsed)).toBe("rtsp://[fe80::1]/");
    expect(rtspAddressText(parsed, { username: "viewer", password: "p@ss/1" })).toBe(
      "rtsp://viewer:p%40ss%2F1@[fe80::1]/",
    );
    expect(canonicalRtsp({ ...parsed, scheme: "rtsps", port: 8554, path: "/x" })).toBe(
      "rtsps://[fe80::1]:8554/x",
    );
  });

  it.each([
    "http://cam/stream",
    "rtsp://",
    "rtsp://cam:port/x",
    "rtsp://cam:70000/x",
    "rtsp://cam x",
    "cam/stream",
  ])("%s is no RTSP address", (text) => {
    expect(parseRtspAddress(text)).toBeUndefined();
  });
});
