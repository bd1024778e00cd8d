import { describe, expect, it } from "vitest";
import {
  addressWithCredentials,
  canonicalAddress,
  parseRtspAddress,
} from "@/domain/cameras/providers/rtsp-address";
import { readDescription } from "./rtsp";

describe("an RTSP camera's address", () => {
  it.each([
    [
      "rtsp://user:p@ss@10.0.0.9/stream1",
      { host: "10.0.0.9", username: "user", password: "p@ss", path: "/stream1" },
    ],
    [
      "RTSPS://u:a%2Fb%40c@cam.local:7441/live?x=1",
      { scheme: "rtsps", host: "cam.local", port: 7441, username: "u", password: "a/b@c" },
    ],
    ["rtsp://u:a/b@cam/s", { host: "cam", username: "u", password: "a/b", path: "/s" }],
    ["rtsp://[fe80::1]:8554", { host: "[fe80::1]", port: 8554, path: "/" }],
  ])("takes %s apart", (text, parts) => {
    expect(parseRtspAddress(text)).toMatchObject(parts);
  });

  it.each([
    ["rtsp://cam/live@main", { scheme: "rtsp", host: "cam", port: 554, path: "/live@main" }],
    ["rtsp://cam:8554/a@b?u=x@y", { scheme: "rtsp", host: "cam", port: 8554, path: "/a@b?u=x@y" }],
  ])("keeps an @ of the path in the path: %s", (text, address) => {
    expect(parseRtspAddress(text)).toEqual(address);
  });

  it.each(["http://cam/x", "rtsp://", "rtsp://cam:99999/x", "cam/x"])("is no address: %s", (text) => {
    expect(parseRtspAddress(text)).toBeUndefined();
  });

  it("writes the port only when it is not 554, and credentials only for the restreamer, encoded", () => {
    const address = parseRtspAddress("rtsp://user:p@ss@10.0.0.9:554/s") as NonNullable<
      ReturnType<typeof parseRtspAddress>
    >;
    expect(canonicalAddress(address)).toBe("rtsp://10.0.0.9/s");
    expect(canonicalAddress({ ...address, port: 8554 })).toBe("rtsp://10.0.0.9:8554/s");
    expect(addressWithCredentials(address, "user", "p@ss/:")).toBe("rtsp://user:p%40ss%2F%3A@10.0.0.9/s");
    expect(addressWithCredentials(address, "user")).toBe("rtsp://user@10.0.0.9/s");
    expect(addressWithCredentials(address)).toBe("rtsp://10.0.0.9/s");
  });

  it("reads the video codec and size of a stream description", () => {
    const sdp = [
      "v=0",
      "m=audio 0 RTP/AVP 97",
      "a=rtpmap:97 MPEG4-GENERIC/48000",
      "m=video 0 RTP/AVP 96",
      "a=rtpmap:96 H264/90000",
      "a=x-dimensions: 640,480",
    ].join("\r\n");
    expect(readDescription(sdp)).toEqual({ codec: "H.264", dimensions: "640×480" });
    expect(readDescription("m=video 0 RTP/AVP 98\na=rtpmap:98 hevc/90000")).toEqual({ codec: "H.265" });
    expect(readDescription("m=audio 0 RTP/AVP 96\na=rtpmap:96 H264/90000")).toEqual({});
  });
});
