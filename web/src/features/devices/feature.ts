import { MonitorSmartphone } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { saveNetworkSettings } from "@/domain/network";
import { fieldsOf } from "@/domain/settings-page";

export const feature: Feature = {
  settingsPages: [
    {
      id: "devices",
      group: "connections",
      order: 20,
      icon: MonitorSmartphone,
      module: "devices",
      moduleControl: { setOn: (enabled) => saveNetworkSettings({ enabled }) },
      gate: { permission: "devices.write", role: "master" },
      component: lazily(() => import("./devices-page"), "DevicesPage"),
      fields: fieldsOf("tessaron.devices", ["enabled", "advertise", "port", "addresses", "fingerprint"]),
    },
  ],
};
