import { describe, expect, it } from "vitest";
import { chooseTransport, mseCodecs } from "./codecs";
import { livePlan } from "./live-plan";

const texts = { runsOn: (host: string) => `on ${host}`, runsElsewhere: () => "elsewhere" };
const master = { id: "m", role: "master" };
const till = { id: "t", role: "terminal" };

describe("where live video comes from", () => {
  it.each([
    [
      "a venue restreamer",
      { restreamerUrl: "http://10.0.0.5:1984", device: till },
      { live: true, baseUrl: "http://10.0.0.5:1984", relayed: false },
    ],
    ["the master by default", { device: master }, { live: true, hostsHere: true, relayed: false }],
    ["a till through the master", { device: till }, { live: true, hostsHere: false, relayed: true }],
    [
      "the host itself",
      { hostDeviceId: "t", device: till, devices: [{ id: "t", name: "Bar" }] },
      { live: true, hostsHere: true },
    ],
    [
      "another host, named",
      { hostDeviceId: "x", device: till, devices: [{ id: "x", name: "Bar till" }] },
      { live: false, reason: "on Bar till" },
    ],
    ["another host, list unknown", { hostDeviceId: "x", device: till }, { live: false, reason: "elsewhere" }],
    ["a host that is gone", { hostDeviceId: "x", device: till, devices: [] }, { live: true, relayed: true }],
  ])("%s", (_, inputs, plan) => {
    expect(livePlan(inputs, texts)).toMatchObject(plan);
  });

  it("offers the codecs that the web view plays, in their order", () => {
    const playable = (type: string) => type.includes("avc1.42E01E") || type.includes("avc1.640029");
    expect(mseCodecs(playable)).toBe("avc1.640029,avc1.42E01E");
  });

  it("prefers peer connections, then media sources with a type check", () => {
    const MediaSource = { isTypeSupported: () => true };
    expect(chooseTransport({ RTCPeerConnection: class {}, MediaSource })).toBe("webrtc");
    expect(chooseTransport({ MediaSource })).toBe("mse");
    expect(chooseTransport({ MediaSource: {} })).toBeUndefined();
  });
});
