import { describe, expect, it } from "vitest";
import { cameraSettingsChanges, newCameraId } from "./saving";
import type { CameraSettings } from "./settings";

const before: CameraSettings = {
  enabled: true,
  wall: false,
  overlay: true,
  preferLive: true,
  providers: [],
  registry: [],
  hostDeviceId: "dev_a",
  restreamerUrl: "http://10.0.0.9:1984",
  viewRoles: [],
};

describe("saving camera settings", () => {
  it("writes only what changed, in its order, clearing texts as empty", () => {
    const changes = cameraSettingsChanges(before, {
      registry: [{ id: "cam_1", providerId: "cp_1", externalId: "x", name: "Door", quality: "low" }],
      restreamerUrl: undefined,
      hostDeviceId: "dev_a",
      wall: true,
      overlay: true,
    });
    expect(changes.map(([key]) => key)).toEqual([
      "cameras.wall",
      "cameras.restreamerUrl",
      "cameras.registry",
    ]);
    expect(changes[1]).toEqual(["cameras.restreamerUrl", ""]);
  });

  it("never writes a password that an address still carries", () => {
    const provider = {
      id: "cp_1",
      type: "rtsp",
      name: "Door",
      host: "",
      insecureTls: true,
      settings: {
        url: "rtsp://viewer:p@ss@10.0.0.5/stream",
        snapshotUrl: "http://snap:s3cret@10.0.0.5/snap.jpg",
      },
    };
    const [[key, text] = []] = cameraSettingsChanges(before, { providers: [provider] });
    expect(key).toBe("cameras.providers");
    expect(text).not.toMatch(/p@ss|s3cret/);
    expect(JSON.parse(text ?? "")).toEqual([
      {
        ...provider,
        settings: {
          url: "rtsp://10.0.0.5/stream",
          snapshotUrl: "http://10.0.0.5/snap.jpg",
          username: "viewer",
        },
      },
    ]);
  });

  it("names new records by prefix, time and four random characters", () => {
    expect(newCameraId("cp", 1_700_000_000_000)).toMatch(/^cp_loyw3v28[0-9a-z]{4}$/);
  });
});
