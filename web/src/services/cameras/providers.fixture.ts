// Two camera sources as the venue's settings hold them: a console that lists its cameras, and one camera reached
// by its own stream address.

import type { CameraProvider } from "@/domain/cameras/settings";

export const consoleProvider: CameraProvider = {
  id: "cp_1",
  type: "unifi",
  name: "Bar",
  host: "https://10.0.0.2/",
  insecureTls: true,
  settings: {},
};

export const cameraProvider: CameraProvider = {
  id: "cp_2",
  type: "rtsp",
  name: "",
  host: "",
  insecureTls: false,
  settings: { url: "rtsp://10.0.0.5:8554/stream", username: "viewer" },
};
