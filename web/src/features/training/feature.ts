import type { Feature } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { TrainingBanner } from "./training-banner";
import { TrainingEndRecorder } from "./training-end-recorder";

export const feature: Feature = {
  offers: [fill(slots.banners, TrainingBanner), fill(slots.banners, TrainingEndRecorder)],
};
