import { Cctv } from "lucide-react";
import { cameraSettings } from "@/domain/cameras/settings";
import { type Feature, navigation, screen } from "@/domain/feature";
import { getSetting } from "@/domain/settings";
import { slots } from "@/domain/slots";
import { fillLazily, lazily } from "@/parts/lazily";
import { CameraPump } from "./pump";

const CamerasScreen = lazily(() => import("./cameras-screen"), "CamerasScreen");

/** The Cameras screen is offered while the camera module and its wall are on. */
const wallOn = () => getSetting(cameraSettings.enabled) && getSetting(cameraSettings.wall);

export const feature: Feature = {
  screens: [
    screen(
      "/cameras",
      CamerasScreen,
      navigation("tessaron.shell.cameras", Cctv, 40, { gate: { permission: "cameras.read", when: wallOn } }),
    ),
  ],
  background: [{ name: "cameras", runs: "device", component: CameraPump, gate: { role: "master" } }],
  offers: [
    fillLazily(slots.cameraWall, () => import("./camera-wall"), "CameraWall"),
    fillLazily(slots.cameraViewer, () => import("./viewer"), "CameraViewer"),
  ],
};
