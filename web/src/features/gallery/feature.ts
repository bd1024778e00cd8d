import { Images } from "lucide-react";
import { type Feature, lazily, masterPage } from "@/domain/feature";
import { fillLazily } from "@/domain/offers";
import { slots } from "@/domain/slots";

const GalleryPage = lazily(() => import("./gallery-page"), "GalleryPage");

export const feature: Feature = {
  offers: [fillLazily(slots.picturePicker, () => import("./picture-picker"), "PicturePicker")],
  settingsPages: [
    masterPage("gallery", "appearance", 10, Images, GalleryPage, "venue.write", { layout: "wide" }),
  ],
};
