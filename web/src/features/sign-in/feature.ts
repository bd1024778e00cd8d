import { LockKeyhole } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fill, provide } from "@/domain/offers";
import { services } from "@/domain/services";
import { fieldsOf } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { askForApproval } from "./approval-dialog";
import { IdleOverlay } from "./idle-overlay";
import { SignInScreen } from "./sign-in-screen";

export const feature: Feature = {
  offers: [
    fill(slots.signIn, SignInScreen),
    fill(slots.overlays, IdleOverlay),
    provide(services.approval, askForApproval),
  ],
  settingsPages: [
    {
      id: "lockscreen",
      group: "appearance",
      order: 20,
      icon: LockKeyhole,
      gate: { permission: "venue.write", role: "master" },
      component: lazily(() => import("./lock-settings-page"), "LockSettingsPage"),
      fields: fieldsOf("tessaron.lockscreen", ["picture", "when_idle", "delay", "cover"]),
    },
  ],
};
