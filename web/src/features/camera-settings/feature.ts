import { Cctv } from "lucide-react";
import { cameraSettings } from "@/domain/cameras/settings";
import { deviceId, deviceRole } from "@/domain/device";
import { type Feature, settingsPage } from "@/domain/feature";
import { getSetting } from "@/domain/settings";
import { fieldsOf } from "@/domain/settings-page";
import { lazily } from "@/parts/lazily";

const CamerasPage = lazily(() => import("./camera-settings-page"), "CamerasPage");

/** The master keeps the venue's cameras; a device that resolves streams itself keeps its own secrets. */
function keepsCameras(): boolean {
  if (deviceRole() === "master") return true;
  return (
    Boolean(getSetting(cameraSettings.restreamerUrl)) ||
    getSetting(cameraSettings.hostDeviceId) === deviceId()
  );
}

export const feature: Feature = {
  settingsPages: [
    settingsPage("cameras", "hardware", 50, Cctv, CamerasPage, {
      gate: { permission: "cameras.write", when: keepsCameras },
      module: "cameras",
      fields: fieldsOf("tessaron.cameras", [
        "settings_enable",
        "settings_wall",
        "settings_who_title",
        "settings_host_title",
        "settings_restreamer_label",
        "settings_sources_title",
      ]),
    }),
  ],
};
