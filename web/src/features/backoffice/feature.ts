import type { Feature } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { CatalogPoll } from "./catalog-poll";
import { ClosePusher } from "./close-push";
import { HealthGlyph } from "./health-glyph";

export const feature: Feature = {
  background: [
    { name: "sync", runs: "device", component: CatalogPoll, gate: { role: "master" } },
    { name: "sync", runs: "device", component: ClosePusher, gate: { role: "master" } },
  ],
  offers: [fill(slots.statusGlyphs, HealthGlyph, { gate: { role: "master" } })],
};
