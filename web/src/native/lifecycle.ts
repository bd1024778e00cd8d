// What the frame asks about this device's place in its venue.

import { unwrap } from "./answer";
import { invoke } from "./transport";
import { wrap } from "./wrap";

export const resetDevice = () => unwrap(wrap(invoke("reset_device")));

/** Tells the master who is signed in here. It is only shown there, so a failure is of no consequence. */
export function reportPresence(staffId: string | null) {
  invoke("report_presence", { staffId }).catch(() => {});
}
