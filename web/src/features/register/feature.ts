import { Banknote } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { RegisterStatus } from "@/parts/register";

export const feature: Feature = {
  screens: [
    {
      path: "/register",
      component: lazily(() => import("./register-screen"), "RegisterScreen"),
      navigation: { labelKey: "tessaron.register.title", icon: Banknote, order: 60, status: RegisterStatus },
    },
  ],
};
