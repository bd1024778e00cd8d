import type { Feature } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { TenderPanel } from "./tender-panel";

export const feature: Feature = { offers: [fill(slots.tenderPanel, TenderPanel)] };
