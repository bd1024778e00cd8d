import { Cctv, MonitorSmartphone, Ticket, Tv } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { getSetting } from "@/domain/settings";
import { slots } from "@/domain/slots";
import { fillLazily, lazily } from "@/parts/lazily";
import { DISPLAYS_FIELDS } from "./page/fields";
import { cameraWall, orderDisplay, pickupBoard } from "./settings";
import { DisplayBadge } from "./till/display-badge";
import { FocusPublisher } from "./till/focus-publisher";

const TILLS = ["master", "terminal"] as const;
const mirrors = () => getSetting(orderDisplay).enabled;
const DisplaysPage = lazily(() => import("./page/displays-page"), "DisplaysPage");

export const feature: Feature = {
  launchers: [
    {
      window: "display-order",
      labelKey: "tessaron.shell.display_window",
      icon: MonitorSmartphone,
      order: 20,
      gate: { role: TILLS, when: mirrors },
    },
    {
      window: "display-pickup",
      labelKey: "tessaron.shell.pickup_window",
      icon: Ticket,
      order: 30,
      gate: { role: TILLS, when: () => getSetting(pickupBoard).enabled },
    },
    {
      window: "display-cameras",
      labelKey: "tessaron.shell.camera_wall_window",
      icon: Cctv,
      order: 40,
      gate: { role: TILLS, when: () => getSetting(cameraWall).enabled },
    },
  ],
  settingsPages: [
    masterPage("displays", "operations", 40, Tv, DisplaysPage, "venue.write", {
      layout: "wide",
      fields: Object.values(DISPLAYS_FIELDS).flat(),
    }),
  ],
  background: [
    { name: "display", runs: "frame", component: FocusPublisher, gate: { role: TILLS, when: mirrors } },
  ],
  offers: [
    fillLazily(slots.display, () => import("./screen/display-screen"), "DisplayScreen"),
    fill(slots.orderBadges, DisplayBadge, { gate: { when: mirrors } }),
  ],
};
