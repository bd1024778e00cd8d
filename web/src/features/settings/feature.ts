import { Info, MonitorCog, Palette, Settings } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";

export const feature: Feature = {
  screens: [
    {
      path: "/settings/:page?",
      component: lazily(() => import("./settings-screen"), "SettingsScreen"),
      navigation: { labelKey: "tessaron.settings.title", icon: Settings, order: 10, place: "foot" },
    },
  ],
  settingsPages: [
    {
      id: "appearance",
      group: "appearance",
      order: 30,
      icon: Palette,
      gate: { permission: "venue.write", role: "master" },
      component: lazily(() => import("./pages/skin-page"), "SkinPage"),
      fields: fieldsOf("tessaron.appearance", ["skin", "signature"]),
    },
    {
      id: "device",
      group: "this_device",
      order: 10,
      icon: MonitorCog,
      labelKey: "tessaron.settings_nav.preferences",
      component: lazily(() => import("./pages/device-page"), "DevicePage"),
      fields: fieldsOf("tessaron.device", [
        "language",
        "date_format",
        "time_format",
        "theme",
        "display_size",
        "start_fullscreen",
        "trading_day",
        "catalog_view",
        "resume_settings",
        "ticket_density",
        "lane_layout",
      ]),
    },
    {
      id: "about",
      group: "install",
      order: 10,
      icon: Info,
      labelKey: "tessaron.about.title",
      component: lazily(() => import("./pages/about-page"), "AboutPage"),
    },
  ],
};
