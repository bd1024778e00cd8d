import { CalendarClock } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { RESERVATIONS_PATH } from "@/domain/paths";
import { fieldsOf } from "@/domain/settings-page";

export const feature: Feature = {
  screens: [
    {
      path: RESERVATIONS_PATH,
      component: lazily(() => import("./reservation-screen"), "BookScreen"),
      navigation: {
        labelKey: "tessaron.reservations.title",
        icon: CalendarClock,
        order: 25,
        gate: { module: "reservations", permission: "reservations.read" },
      },
    },
  ],
  settingsPages: [
    {
      id: "reservations",
      group: "operations",
      order: 15,
      icon: CalendarClock,
      module: "reservations",
      gate: { permission: "venue.write", role: "master" },
      component: lazily(() => import("./settings/reservations-page"), "ReservationsPage"),
      fields: fieldsOf("tessaron.reservations.settings", [
        "enabled",
        "bookable",
        "default_duration",
        "slot",
        "deposits",
      ]),
    },
  ],
};
