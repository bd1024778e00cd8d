import { Clock, Globe, Store } from "lucide-react";
import { type Feature, lazily, onMaster, settingsPage } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";
import { HOURS_FIELDS, IDENTITY_FIELDS } from "./fields";

const IdentityPage = lazily(() => import("./identity/identity-page"), "IdentityPage");
const HoursPage = lazily(() => import("./hours/hours-page"), "HoursPage");
const LocalePage = lazily(() => import("./locale-page"), "LocalePage");
const gate = onMaster("venue.write");

export const feature: Feature = {
  settingsPages: [
    settingsPage("identity", "venue", 10, Store, IdentityPage, {
      gate,
      managedNoticeKey: "tessaron.settings.managed_identity",
      fields: Object.values(IDENTITY_FIELDS).flat(),
    }),
    settingsPage("hours", "venue", 20, Clock, HoursPage, {
      gate,
      managedNoticeKey: "tessaron.hours.managed",
      fields: Object.values(HOURS_FIELDS).flat(),
    }),
    settingsPage("locale", "venue", 30, Globe, LocalePage, {
      gate,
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
