import { Cloud } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { fieldsOf } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { lazily } from "@/parts/lazily";
import { CatalogPoll } from "./catalog-poll";
import { ClosePusher } from "./close-push";
import { HealthGlyph } from "./health-glyph";

const BackofficePage = lazily(() => import("./page/backoffice-page"), "BackofficePage");

export const feature: Feature = {
  settingsPages: [
    masterPage("backoffice", "connections", 10, Cloud, BackofficePage, "backoffice.read", {
      editPermission: "backoffice.write",
      fields: fieldsOf("tessaron.backoffice", [
        "pairing_code",
        "sync_all",
        "menu_interval",
        "closes",
        "disconnect",
      ]),
    }),
  ],
  background: [
    { name: "sync", runs: "device", component: CatalogPoll, gate: { role: "master" } },
    { name: "sync", runs: "device", component: ClosePusher, gate: { role: "master" } },
  ],
  offers: [fill(slots.statusGlyphs, HealthGlyph, { gate: { role: "master" } })],
};
