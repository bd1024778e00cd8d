import { Info, MonitorCog, Palette, Settings } from "lucide-react";
import { type Feature, masterPage, navigation, screen, settingsPage } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";
import { lazily } from "@/parts/lazily";
import { UsageReporting } from "./usage/usage-reporting";

const SettingsScreen = lazily(() => import("./settings-screen"), "SettingsScreen");
const SkinPage = lazily(() => import("./pages/skin-page"), "SkinPage");
const DevicePage = lazily(() => import("./pages/device-page"), "DevicePage");
const AboutPage = lazily(() => import("./pages/about-page"), "AboutPage");

export const feature: Feature = {
  screens: [
    screen(
      "/settings/:page?",
      SettingsScreen,
      navigation("tessaron.settings.title", Settings, 10, { place: "foot" }),
    ),
  ],
  settingsPages: [
    masterPage("appearance", "appearance", 30, Palette, SkinPage, "venue.write", {
      fields: fieldsOf("tessaron.appearance", ["skin", "signature"]),
    }),
    settingsPage("device", "this_device", 10, MonitorCog, DevicePage, {
      labelKey: "tessaron.settings_nav.preferences",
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
    }),
    settingsPage("about", "install", 10, Info, AboutPage, { labelKey: "tessaron.about.title" }),
  ],
  background: [{ name: "usage", runs: "device", component: UsageReporting, gate: { role: "master" } }],
};
