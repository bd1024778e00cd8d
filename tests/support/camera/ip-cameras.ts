// Starts the IP cameras of rtsp_camera.py and snapshot_camera.py for one test, each on free ports of 127.0.0.1:
//
//   const camera = await startRtspCamera({ password: "p@ss" });      // camera.url("digest"), .url("tls", "rtsps")
//   const stills = await startSnapshotCamera();                     // stills.url("digest"), stills.url("open", "https")
//   await camera.stop();
//
// Both let in one user ("viewer" unless given); their TLS is under a test authority, `authority`, made at start.

import { type ChildProcess, spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";

type CameraOptions = { user?: string; password?: string; width?: number; height?: number };

async function startCamera(script: string, options: CameraOptions, extra: string[] = []) {
  const folder = mkdtempSync(join(tmpdir(), "tessaron-ip-camera-"));
  const user = options.user ?? "viewer";
  const password = options.password ?? "camera";
  const words = [
    resolve(import.meta.dirname, script),
    "--dir",
    folder,
    "--user",
    user,
    "--password",
    password,
  ];
  if (options.width) words.push("--width", String(options.width));
  if (options.height) words.push("--height", String(options.height));
  const child: ChildProcess = spawn("/usr/bin/python3", [...words, ...extra], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  if (!child.stdout) throw new Error(`${script} has no output`);
  const first = await createInterface(child.stdout)[Symbol.asyncIterator]().next();
  if (first.done) throw new Error(`${script} did not start`);
  const announced = JSON.parse(first.value) as Record<string, number | string>;
  return {
    user,
    password,
    announced,
    authority: String(announced.authority),
    async stop() {
      if (child.exitCode === null && child.kill("SIGTERM")) await once(child, "exit");
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

/** The live camera: the same picture behind Digest, behind Basic, and over TLS behind Digest, at /stream. */
export async function startRtspCamera(options: CameraOptions & { codec?: "h264" | "h265" } = {}) {
  const camera = await startCamera(
    "rtsp_camera.py",
    options,
    options.codec ? ["--codec", options.codec] : [],
  );
  return {
    ...camera,
    port: (mount: "digest" | "basic" | "tls") => Number(camera.announced[mount]),
    /** The address with the credentials in it, as a venue's user would paste it. */
    url(mount: "digest" | "basic" | "tls", scheme = mount === "tls" ? "rtsps" : "rtsp") {
      return `${scheme}://${camera.user}:${camera.password}@127.0.0.1:${camera.announced[mount]}/stream`;
    },
  };
}

/** The still camera: one JPEG behind Digest (SHA-256 offered before MD5), behind Basic, and open. */
export async function startSnapshotCamera(options: CameraOptions = {}) {
  const camera = await startCamera("snapshot_camera.py", options);
  return {
    ...camera,
    url(area: "digest" | "basic" | "open", scheme: "http" | "https" = "http") {
      const port = scheme === "https" ? camera.announced.tls : camera.announced.port;
      return `${scheme}://127.0.0.1:${port}/${area}/snapshot.jpg`;
    },
  };
}
