import { CalendarClock } from "lucide-react";
import { type Feature, masterPage, moduleScreen } from "@/domain/feature";
import { RESERVATIONS_PATH } from "@/domain/paths";
import { fieldsOf } from "@/domain/settings-page";
import { lazily } from "@/parts/lazily";

const BookScreen = lazily(() => import("./reservation-screen"), "BookScreen");
const ReservationsPage = lazily(() => import("./settings/reservations-page"), "ReservationsPage");

export const feature: Feature = {
  screens: [
    moduleScreen(RESERVATIONS_PATH, BookScreen, CalendarClock, 25, "reservations", "reservations.read"),
  ],
  settingsPages: [
    masterPage("reservations", "operations", 15, CalendarClock, ReservationsPage, "venue.write", {
      module: "reservations",
      fields: fieldsOf("tessaron.reservations.settings", [
        "enabled",
        "bookable",
        "default_duration",
        "slot",
        "deposits",
      ]),
    }),
  ],
};
