import { Images } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { slots } from "@/domain/slots";
import { fillLazily, lazily } from "@/parts/lazily";

const GalleryPage = lazily(() => import("./gallery-page"), "GalleryPage");

export const feature: Feature = {
  offers: [fillLazily(slots.picturePicker, () => import("./picture-picker"), "PicturePicker")],
  settingsPages: [
    masterPage("gallery", "appearance", 10, Images, GalleryPage, "venue.write", { layout: "wide" }),
  ],
};
