import { Clock, Globe, Store } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";
import { lazily } from "@/parts/lazily";
import { HOURS_FIELDS, IDENTITY_FIELDS } from "./fields";

const IdentityPage = lazily(() => import("./identity/identity-page"), "IdentityPage");
const HoursPage = lazily(() => import("./hours/hours-page"), "HoursPage");
const LocalePage = lazily(() => import("./locale-page"), "LocalePage");

export const feature: Feature = {
  settingsPages: [
    masterPage("identity", "venue", 10, Store, IdentityPage, "venue.write", {
      managedNoticeKey: "tessaron.settings.managed_identity",
      fields: Object.values(IDENTITY_FIELDS).flat(),
    }),
    masterPage("hours", "venue", 20, Clock, HoursPage, "venue.write", {
      managedNoticeKey: "tessaron.hours.managed",
      fields: Object.values(HOURS_FIELDS).flat(),
    }),
    masterPage("locale", "venue", 30, Globe, LocalePage, "venue.write", {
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
    }),
  ],
};
