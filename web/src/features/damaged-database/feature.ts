import type { Feature } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { DamagedDatabasePage } from "./damaged-database-page";

export const feature: Feature = {
  offers: [fill(slots.damagedDatabase, DamagedDatabasePage)],
};
