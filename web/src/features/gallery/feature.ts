import { Images } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { slots } from "@/domain/slots";

export const feature: Feature = {
  offers: [
    fill(
      slots.picturePicker,
      lazily(() => import("./picture-picker"), "PicturePicker"),
    ),
  ],
  settingsPages: [
    {
      id: "gallery",
      group: "appearance",
      order: 10,
      icon: Images,
      layout: "wide",
      gate: { permission: "venue.write", role: "master" },
      component: lazily(() => import("./gallery-page"), "GalleryPage"),
    },
  ],
};
