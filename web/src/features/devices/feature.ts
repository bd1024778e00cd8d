import { MonitorSmartphone } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { saveNetworkSettings } from "@/domain/network";
import { fieldsOf } from "@/domain/settings-page";
import { lazily } from "@/parts/lazily";

const DevicesPage = lazily(() => import("./devices-page"), "DevicesPage");

export const feature: Feature = {
  settingsPages: [
    masterPage("devices", "connections", 20, MonitorSmartphone, DevicesPage, "devices.write", {
      module: "devices",
      moduleControl: { setOn: (enabled) => saveNetworkSettings({ enabled }) },
      fields: fieldsOf("tessaron.devices", ["enabled", "advertise", "port", "addresses", "fingerprint"]),
    }),
  ],
};
