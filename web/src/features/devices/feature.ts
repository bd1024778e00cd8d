import { MonitorSmartphone } from "lucide-react";
import { type Feature, lazily, onMaster, settingsPage } from "@/domain/feature";
import { saveNetworkSettings } from "@/domain/network";
import { fieldsOf } from "@/domain/settings-page";

const DevicesPage = lazily(() => import("./devices-page"), "DevicesPage");

export const feature: Feature = {
  settingsPages: [
    settingsPage("devices", "connections", 20, MonitorSmartphone, DevicesPage, {
      module: "devices",
      moduleControl: { setOn: (enabled) => saveNetworkSettings({ enabled }) },
      gate: onMaster("devices.write"),
      fields: fieldsOf("tessaron.devices", ["enabled", "advertise", "port", "addresses", "fingerprint"]),
    }),
  ],
};
