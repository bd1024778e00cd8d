import { Users } from "lucide-react";
import { type Feature, settingsPage } from "@/domain/feature";
import { lazily } from "@/parts/lazily";
import { STAFF_FIELDS } from "./fields";

const StaffPage = lazily(() => import("./staff-page"), "StaffPage");

export const feature: Feature = {
  settingsPages: [
    settingsPage("staff", "venue", 40, Users, StaffPage, {
      gate: { permission: ["staff.write", "roles.write"] },
      managedNoticeKey: "tessaron.settings.managed_staff",
      fields: Object.values(STAFF_FIELDS).flat(),
    }),
  ],
};
