import { LockKeyhole } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { fill, provide } from "@/domain/offers";
import { services } from "@/domain/services";
import { fieldsOf } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { lazily } from "@/parts/lazily";
import { askForApproval } from "./approval-dialog";
import { IdleOverlay } from "./idle-overlay";
import { SignInScreen } from "./sign-in-screen";

const LockSettingsPage = lazily(() => import("./lock-settings-page"), "LockSettingsPage");

export const feature: Feature = {
  offers: [
    fill(slots.signIn, SignInScreen),
    fill(slots.overlays, IdleOverlay),
    provide(services.approval, askForApproval),
  ],
  settingsPages: [
    masterPage("lockscreen", "appearance", 20, LockKeyhole, LockSettingsPage, "venue.write", {
      fields: fieldsOf("tessaron.lockscreen", ["picture", "when_idle", "delay", "cover"]),
    }),
  ],
};
