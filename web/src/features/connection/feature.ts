import { type Feature, lazily } from "@/domain/feature";
import { fill, provide } from "@/domain/offers";
import { services } from "@/domain/services";
import { slots } from "@/domain/slots";
import { ConnectionButton } from "./connection-button";
import { openConnectionDialog } from "./connection-dialog";

export const feature: Feature = {
  offers: [
    fill(
      slots.joinFlow,
      lazily(() => import("./join-flow"), "JoinFlow"),
    ),
    fill(slots.frameActions, ConnectionButton, { gate: { role: "terminal" } }),
    fill(
      slots.rejoinVenue,
      lazily(() => import("./rejoin"), "RejoinSection"),
      { gate: { role: "master", permission: "devices.write" } },
    ),
    provide(services.openConnection, openConnectionDialog),
  ],
};
