import { ShoppingBasket } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { TILL_PATH } from "@/domain/orders/till";

export const feature: Feature = {
  screens: [
    {
      path: TILL_PATH,
      component: lazily(() => import("./till-screen"), "TillScreen"),
      navigation: { labelKey: "tessaron.order.title", icon: ShoppingBasket, order: 10 },
    },
  ],
};
