import { Users } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { STAFF_FIELDS } from "./fields";

export const feature: Feature = {
  settingsPages: [
    {
      id: "staff",
      group: "venue",
      order: 40,
      icon: Users,
      gate: { permission: ["staff.write", "roles.write"] },
      managedNoticeKey: "tessaron.settings.managed_staff",
      component: lazily(() => import("./staff-page"), "StaffPage"),
      fields: Object.values(STAFF_FIELDS).flat(),
    },
  ],
};
