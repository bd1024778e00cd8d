import { Images } from "lucide-react";
import { type Feature, lazily, onMaster, settingsPage } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";

const GalleryPage = lazily(() => import("./gallery-page"), "GalleryPage");

export const feature: Feature = {
  offers: [
    fill(
      slots.picturePicker,
      lazily(() => import("./picture-picker"), "PicturePicker"),
    ),
  ],
  settingsPages: [
    settingsPage("gallery", "appearance", 10, Images, GalleryPage, {
      layout: "wide",
      gate: onMaster("venue.write"),
    }),
  ],
};
