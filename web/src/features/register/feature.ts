import { Banknote } from "lucide-react";
import { type Feature, navigation, screen } from "@/domain/feature";
import { lazily } from "@/parts/lazily";
import { RegisterStatus } from "@/parts/register";

const RegisterScreen = lazily(() => import("./register-screen"), "RegisterScreen");

export const feature: Feature = {
  screens: [
    screen(
      "/register",
      RegisterScreen,
      navigation("tessaron.register.title", Banknote, 60, { status: RegisterStatus }),
    ),
  ],
};
