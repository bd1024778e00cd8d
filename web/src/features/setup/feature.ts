import type { Feature } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { Setup } from "./setup";

export const feature: Feature = {
  offers: [fill(slots.setup, Setup)],
};
