import { Cloud } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { fieldsOf } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { CatalogPoll } from "./catalog-poll";
import { ClosePusher } from "./close-push";
import { HealthGlyph } from "./health-glyph";

export const feature: Feature = {
  settingsPages: [
    {
      id: "backoffice",
      group: "connections",
      order: 10,
      icon: Cloud,
      gate: { permission: "backoffice.read", role: "master" },
      editPermission: "backoffice.write",
      component: lazily(() => import("./page/backoffice-page"), "BackofficePage"),
      fields: fieldsOf("tessaron.backoffice", [
        "pairing_code",
        "sync_all",
        "menu_interval",
        "closes",
        "disconnect",
      ]),
    },
  ],
  background: [
    { name: "sync", runs: "device", component: CatalogPoll, gate: { role: "master" } },
    { name: "sync", runs: "device", component: ClosePusher, gate: { role: "master" } },
  ],
  offers: [fill(slots.statusGlyphs, HealthGlyph, { gate: { role: "master" } })],
};
