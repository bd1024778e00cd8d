import { beforeEach, describe, expect, it, vi } from "vitest";
import { missingFields } from "@/domain/cameras/providers/kinds";
import type { CameraHttpRequest, CameraHttpResponse, RtspRequest, RtspResponse } from "@/native/bindings.gen";
import { adapterOf } from "./adapter";
import { cameraProvider, consoleProvider } from "./providers.fixture";

const native = vi.hoisted(() => ({
  http: [] as CameraHttpRequest[],
  rtsp: [] as RtspRequest[],
  answerHttp: (_: CameraHttpRequest): CameraHttpResponse | string => ({
    status: 404,
    contentType: null,
    bodyBase64: "",
  }),
  answerRtsp: (_: RtspRequest): RtspResponse | string => ({
    status: 200,
    reason: "OK",
    headers: [],
    body: "",
    authenticated: false,
  }),
}));

vi.mock("@/native/bindings.gen", async (actual) => {
  const answer = (data: unknown) =>
    Promise.resolve(
      typeof data === "string"
        ? { status: "error", error: { kind: "internal", message: data } }
        : { status: "ok", data },
    );
  return {
    ...(await actual<typeof import("@/native/bindings.gen")>()),
    commands: {
      cameraHttp: (request: CameraHttpRequest) => {
        native.http.push(request);
        return answer(native.answerHttp(request));
      },
      cameraRtsp: (request: RtspRequest) => {
        native.rtsp.push(request);
        return answer(native.answerRtsp(request));
      },
    },
  };
});

const json = (status: number, body: unknown, contentType = "application/json"): CameraHttpResponse => ({
  status,
  contentType,
  bodyBase64: btoa(typeof body === "string" ? body : JSON.stringify(body)),
});

const console = consoleProvider;
const camera = cameraProvider;

beforeEach(() => {
  native.http = [];
  native.rtsp = [];
});

describe("a console", () => {
  it.each([
    [json(401, ""), "The console rejected the API key. Create a new one and paste it again."],
    [
      json(200, "<html>", "text/HTML; charset=utf-8"),
      "That host answered with a web page rather than the Protect API — it is a UniFi console, but Protect does not appear to be installed on it.",
    ],
    [
      json(404, ""),
      "The console has no Protect integration API at that path — check that Protect is installed and up to date.",
    ],
    [
      json(502, ""),
      "The console answered 502. Try again; if it persists, check Protect on the console itself.",
    ],
    [json(200, { cameras: [] }), "Unexpected answer from the console (HTTP 200)."],
    [json(200, []), "Connected. Protect has no cameras adopted yet."],
    [
      json(200, [
        { id: "a", isConnected: true },
        { id: "b", state: "disconnected" },
      ]),
      "Connected. 2 cameras, 1 online.",
    ],
    ["timed out — the console did not answer", "timed out — the console did not answer"],
  ])("answering %j is told as %s", async (answer, message) => {
    native.answerHttp = () => answer;
    const result = await adapterOf(console, "key-1")?.connect();
    expect(result?.message).toBe(message);
    expect(native.http[0]).toMatchObject({
      url: "https://10.0.0.2/proxy/protect/integration/v1/cameras",
      headers: [
        ["X-API-Key", "key-1"],
        ["Accept", "application/json"],
      ],
      insecureTls: true,
    });
  });

  it("asks again for a low stream it does not have, and takes the high one when that is all there is", async () => {
    native.answerHttp = (request) =>
      json(200, request.method === "POST" ? { high: "rtsps://10.0.0.2:7441/h" } : {});
    const source = await adapterOf(console, "k")?.streamSource("a/b", "low");
    expect(source).toEqual({ url: "rtsps://10.0.0.2:7441/h", transport: "rtsps", insecureTls: true });
    expect(native.http[1]).toMatchObject({
      url: "https://10.0.0.2/proxy/protect/integration/v1/cameras/a%2Fb/rtsps-stream",
      method: "POST",
      body: '{"qualities":["high","low"]}',
    });
  });
});

describe("a camera by its stream address", () => {
  it("connects with the field's user and the device's secret, and says what it streams", async () => {
    native.answerRtsp = () => ({
      status: 200,
      reason: "OK",
      headers: [],
      body: "v=0\r\nm=audio 0 RTP/AVP 0\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=x-dimensions: 640,480\r\n",
      authenticated: true,
    });
    const result = await adapterOf(camera, "p@ss")?.connect();
    expect(native.rtsp[0]).toMatchObject({
      url: "rtsp://10.0.0.5:8554/stream",
      method: "DESCRIBE",
      username: "viewer",
      password: "p@ss",
    });
    expect(result).toEqual({
      ok: true,
      cameraCount: 1,
      message:
        "Connected to 10.0.0.5 (credentials accepted). It streams H.264 at 640×480. No snapshot URL, so this camera has no picture until it is opened live.",
    });
    const source = await adapterOf(camera, "p@ss/1")?.streamSource(camera.id, "low");
    expect(source?.url).toBe("rtsp://viewer:p%40ss%2F1@10.0.0.5:8554/stream");
  });

  it.each([
    [{ url: "" }, undefined, "No stream URL yet — paste the one from the camera’s app."],
    [
      { url: "http://10.0.0.5/stream" },
      undefined,
      "That is not an RTSP address. It should start with rtsp:// (or rtsps://) and name a host.",
    ],
    [
      { url: "rtsp://10.0.0.5/stream", username: "viewer" },
      401,
      "The camera rejected that username and password.",
    ],
    [{ url: "rtsp://10.0.0.5/stream" }, 401, "The camera answered, but it wants a username and password."],
    [
      { url: "rtsp://10.0.0.5/nope" },
      404,
      "The camera answered, but it has no stream at /nope — check the path against the camera’s app.",
    ],
  ])("%j answered %s says so", async (settings, status, message) => {
    native.answerRtsp = () => ({
      status: status ?? 200,
      reason: "",
      headers: [],
      body: "",
      authenticated: false,
    });
    const result = await adapterOf({ ...camera, settings }, undefined)?.connect();
    expect(result).toEqual({ ok: false, message });
  });

  it("cannot be tested while its address is missing, and names what is missing", () => {
    expect(missingFields({ ...camera, settings: {} }).map((field) => field.key)).toEqual(["url"]);
    expect(missingFields({ ...console, host: " " }).map((field) => field.key)).toEqual(["host"]);
    expect(adapterOf({ ...camera, type: "onvif" }, undefined)).toBeUndefined();
  });
});
