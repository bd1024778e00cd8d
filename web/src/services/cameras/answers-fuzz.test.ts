import { describe, expect, it, vi } from "vitest";
import type { CameraProvider } from "@/domain/cameras/settings";
import type { CameraHttpResponse, RtspResponse } from "@/native/bindings.gen";
import {
  below,
  eachSeed,
  mutateJson,
  mutateText,
  pick,
  type Random,
  within,
} from "../../../../tests/support/mutations";
import { adapterOf } from "./adapter";
import { cameraProvider, consoleProvider } from "./providers.fixture";

const native = vi.hoisted(() => ({
  http: (): unknown => ({ status: 404, contentType: null, bodyBase64: "" }),
  rtsp: (): unknown => ({ status: 200, reason: "OK", headers: [], body: "", authenticated: false }),
}));

vi.mock("@/native/bindings.gen", async (actual) => ({
  ...(await actual<typeof import("@/native/bindings.gen")>()),
  commands: {
    cameraHttp: async () => ({ status: "ok", data: native.http() }),
    cameraRtsp: async () => ({ status: "ok", data: native.rtsp() }),
  },
}));

const encode = (text: string) => btoa(String.fromCharCode(...new TextEncoder().encode(text)));

/** What a console and a camera say, as real ones do. */
const consoleAnswers: unknown[] = [
  [
    {
      id: "cam-1",
      name: "Bar",
      type: "UVC G5 Flex",
      state: "CONNECTED",
      featureFlags: {
        hasHdr: true,
        hasMic: true,
        hasSpeaker: false,
        smartDetectTypes: ["person", "vehicle"],
      },
    },
    { id: "cam-2", name: " Door ", type: "UVC G4 Dome", state: "DISCONNECTED" },
  ],
  { low: "rtsps://10.0.0.2:7441/low", medium: null, high: "rtsps://10.0.0.2:7441/high" },
  [{ name: "Corner NVR" }],
  { applicationVersion: "5.1.2" },
];
const description =
  "v=0\r\no=- 1 1 IN IP4 10.0.0.5\r\ns=cam\r\nm=audio 0 RTP/AVP 0\r\nm=video 0 RTP/AVP 96\r\n" +
  "a=rtpmap:96 H264/90000\r\na=x-dimensions: 640,480\r\n";

function httpAnswer(random: Random): CameraHttpResponse {
  const body = mutateJson(random, pick(random, consoleAnswers));
  const text = below(random, 3) === 0 ? mutateText(random, JSON.stringify(body)) : JSON.stringify(body);
  return {
    status: pick(random, [200, 200, 200, 201, 401, 404, 500]),
    contentType: pick(random, ["application/json", null, "text/html", "image/jpeg; charset=x"]),
    bodyBase64: below(random, 10) === 0 ? mutateText(random, encode(text)) : encode(text),
  };
}

function rtspAnswer(random: Random): RtspResponse {
  return {
    status: pick(random, [200, 200, 401, 404, 454]),
    reason: mutateText(random, "OK"),
    headers: [["Content-Type", "application/sdp"]],
    body: mutateText(random, description),
    authenticated: below(random, 2) === 0,
  };
}

const withSnapshot: CameraProvider = {
  ...cameraProvider,
  settings: { ...cameraProvider.settings, snapshotUrl: "http://10.0.0.5/snap.jpg" },
};

describe("a camera or console whose answers come back damaged", () => {
  it("is connected, listed, pictured and streamed or not, and never throws", async () => {
    await eachSeed(
      (random) => random,
      async (random) => {
        native.http = () => httpAnswer(random);
        native.rtsp = () => rtspAnswer(random);
        for (const provider of [consoleProvider, withSnapshot]) {
          const adapter = adapterOf(provider, "secret");
          if (!adapter) throw new Error(`no adapter for ${provider.type}`);
          const connected = await within(adapter.connect());
          expect(typeof connected.message).toBe("string");
          for (const camera of await within(adapter.listCameras())) {
            expect(typeof camera.id).toBe("string");
            expect(typeof camera.name).toBe("string");
          }
          await within(adapter.snapshot("cam-1"));
          const source = await within(adapter.streamSource("cam-1", pick(random, ["low", "high"] as const)));
          if (source) expect(typeof source.url).toBe("string");
        }
      },
      () => "the seed's answers",
    );
  }, 120_000);
});
