// Who an event is stamped with: somebody on the staff, or a part of the system.

import { t } from "@/i18n";

export const PSEUDO_ACTORS = new Map([
  ["system", "tessaron.event_log.system_actor"],
  ["intake-bridge", "tessaron.intake.actor_label"],
  ["front-of-house", "tessaron.intake.front_of_house_label"],
  ["fiscal-device", "tessaron.fiscal.device_actor_label"],
  ["kiosk", "tessaron.kiosk.actor_label"],
]);

/** The id itself stands for somebody who has left the roster. */
export function actorName(actorId: string, staffName?: string | null): string {
  const labelKey = PSEUDO_ACTORS.get(actorId);
  return labelKey ? t(labelKey) : (staffName ?? actorId);
}
