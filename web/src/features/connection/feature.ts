import type { Feature } from "@/domain/feature";
import { fill, provide } from "@/domain/offers";
import { services } from "@/domain/services";
import { slots } from "@/domain/slots";
import { fillLazily } from "@/parts/lazily";
import { ConnectionButton } from "./connection-button";
import { openConnectionDialog } from "./connection-dialog";

export const feature: Feature = {
  offers: [
    fillLazily(slots.joinFlow, () => import("./join-flow"), "JoinFlow"),
    fill(slots.frameActions, ConnectionButton, { gate: { role: "terminal" } }),
    fillLazily(slots.rejoinVenue, () => import("./rejoin"), "RejoinSection", {
      gate: { role: "master", permission: "devices.write" },
    }),
    provide(services.openConnection, openConnectionDialog),
  ],
};
