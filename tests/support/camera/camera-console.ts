// A camera console on the venue's network, as the camera settings meet it: an HTTPS integration API under a
// self-signed certificate that lists its cameras, their stills and their streams for one API key.
//
//   const console = await startCameraConsole({ apiKey: "key-1", cameras: [{ id: "c1", name: "Door" }] });
//   console.host                                  // "127.0.0.1:PORT", as typed into the console's field
//   const site = await startCameraConsole({ webPage: true });   // a console whose API is not installed
//   await console.stop();

import { execFileSync } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:https";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

export interface ConsoleCamera {
  id: string;
  name: string;
  type?: string;
  online?: boolean;
  /** Whether it has a microphone (it does unless told) and a speaker (it has none unless told). */
  mic?: boolean;
  speaker?: boolean;
  still?: Buffer;
  rtsps?: Record<string, string>;
}

interface ConsoleOptions {
  apiKey?: string;
  cameras?: ConsoleCamera[];
  /** Every path answers a sign-in page, as a console without the integration API does. */
  webPage?: boolean;
}

const API = "/proxy/protect/integration/v1";

function selfSigned() {
  const folder = mkdtempSync(join(tmpdir(), "tessaron-console-"));
  const key = join(folder, "key.pem");
  const cert = join(folder, "cert.pem");
  execFileSync(
    "openssl",
    [
      "req",
      "-x509",
      "-newkey",
      "ec",
      "-pkeyopt",
      "ec_paramgen_curve:P-256",
      "-nodes",
      "-days",
      "2",
      "-subj",
      "/CN=console",
      "-addext",
      "subjectAltName=IP:127.0.0.1",
      "-keyout",
      key,
      "-out",
      cert,
    ],
    { stdio: "ignore" },
  );
  const pair = { key: readFileSync(key), cert: readFileSync(cert) };
  rmSync(folder, { recursive: true, force: true });
  return pair;
}

export async function startCameraConsole({
  apiKey = "key-1",
  cameras = [],
  webPage = false,
}: ConsoleOptions = {}) {
  const asked: { path: string; apiKey: string | undefined }[] = [];
  const server = createServer(selfSigned(), (request, response) => {
    const path = request.url ?? "/";
    const key = request.headers["x-api-key"];
    asked.push({ path, apiKey: typeof key === "string" ? key : undefined });
    const send = (status: number, body: unknown, type = "application/json") => {
      response.writeHead(status, { "content-type": type });
      response.end(typeof body === "string" || Buffer.isBuffer(body) ? body : JSON.stringify(body));
    };
    if (webPage) return send(200, "<!doctype html><title>Sign in</title>", "text/html; charset=utf-8");
    if (!path.startsWith(API)) return send(404, { error: "not found" });
    if (key !== apiKey) return send(401, { error: "unauthorized" });
    const rest = path.slice(API.length);
    if (rest === "/cameras")
      return send(
        200,
        cameras.map(({ id, name, type = "G5 Flex", online = true, mic = true, speaker = false }) => ({
          id,
          name,
          type,
          state: online ? "CONNECTED" : "DISCONNECTED",
          featureFlags: { hasHdr: true, hasMic: mic, hasSpeaker: speaker, smartDetectTypes: ["person"] },
        })),
      );
    if (rest === "/nvrs") return send(200, { name: "Back office NVR" });
    if (rest === "/meta/info") return send(200, { applicationVersion: "5.1.0" });
    const camera = cameras.find(({ id }) => rest.startsWith(`/cameras/${encodeURIComponent(id)}/`));
    if (camera && rest.endsWith("/snapshot") && camera.still) return send(200, camera.still, "image/jpeg");
    if (camera && rest.endsWith("/rtsps-stream")) return send(200, camera.rtsps ?? {});
    return send(404, { error: "not found" });
  });
  server.listen(0, "127.0.0.1");
  await once(server, "listening");
  const { port } = server.address() as AddressInfo;
  return {
    host: `127.0.0.1:${port}`,
    apiKey,
    asked,
    async stop() {
      server.closeAllConnections();
      server.close();
      await once(server, "close");
    },
  };
}
