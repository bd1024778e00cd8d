import { describe, expect, it } from "vitest";
import { livePlan } from "./live-plan";

const master = { id: "dev_m", role: "master" };
const till = { id: "dev_t", role: "terminal" };
const devices = [
  { id: "dev_m", name: "Bar" },
  { id: "dev_t", name: "Terrace " },
];

describe("the live plan", () => {
  it.each([
    [
      "a venue restreamer serves everyone",
      { restreamerUrl: "http://10.0.0.9:1984", device: till },
      { live: true, baseUrl: "http://10.0.0.9:1984", hostsHere: false, relayed: false },
    ],
    [
      "the host device hosts",
      { hostDeviceId: "dev_t", device: till, devices },
      { live: true, hostsHere: true, relayed: false },
    ],
    ["the master hosts without a host", { device: master }, { live: true, hostsHere: true, relayed: false }],
    [
      "a terminal is relayed through the master",
      { device: till },
      { live: true, hostsHere: false, relayed: true },
    ],
    [
      "a host that is no longer a device falls back to the master",
      { hostDeviceId: "dev_gone", device: till, devices },
      { live: true, hostsHere: false, relayed: true },
    ],
  ])("%s", (_, facts, plan) => {
    expect(livePlan(facts)).toEqual(plan);
  });

  it("names the host elsewhere, or says it runs on another terminal when the name is not known", () => {
    expect(livePlan({ hostDeviceId: "dev_t", device: master, devices }).reason).toEqual({
      key: "tessaron.cameras.video_runs_on",
      values: { host: "Terrace" },
    });
    expect(livePlan({ hostDeviceId: "dev_t", device: master }).reason).toEqual({
      key: "tessaron.cameras.video_runs_elsewhere",
    });
  });
});
