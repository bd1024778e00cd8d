import { Clock, Globe, Store } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";
import { HOURS_FIELDS, IDENTITY_FIELDS } from "./fields";

const gate = { permission: "venue.write", role: "master" } as const;

export const feature: Feature = {
  settingsPages: [
    {
      id: "identity",
      group: "venue",
      order: 10,
      icon: Store,
      gate,
      managedNoticeKey: "tessaron.settings.managed_identity",
      component: lazily(() => import("./identity/identity-page"), "IdentityPage"),
      fields: Object.values(IDENTITY_FIELDS).flat(),
    },
    {
      id: "hours",
      group: "venue",
      order: 20,
      icon: Clock,
      gate,
      managedNoticeKey: "tessaron.hours.managed",
      component: lazily(() => import("./hours/hours-page"), "HoursPage"),
      fields: Object.values(HOURS_FIELDS).flat(),
    },
    {
      id: "locale",
      group: "venue",
      order: 30,
      icon: Globe,
      gate,
      component: lazily(() => import("./locale-page"), "LocalePage"),
      fields: fieldsOf("tessaron.locale", [
        "language",
        "week_start",
        "date_format",
        "time_format",
        "style",
        "mark",
        "position",
        "separator",
        "grouping",
        "rounding",
      ]),
    },
  ],
};
