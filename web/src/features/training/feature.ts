import { isTraining } from "@/domain/device";
import type { Feature } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { TrainingBanner } from "./training-banner";
import { TrainingEndRecorder } from "./training-end-recorder";
import { TrainingSection } from "./training-section";

export const feature: Feature = {
  offers: [
    fill(slots.banners, TrainingBanner),
    fill(slots.banners, TrainingEndRecorder),
    fill(slots.staffSections, TrainingSection, {
      gate: { permission: "training.start", role: ["master", "terminal"], when: () => !isTraining() },
    }),
  ],
};
