// What the frame asks about this device's place in its venue: its master, its presence, its training.

import { unwrap } from "./answer";
import { invoke } from "./transport";
import { wrap } from "./wrap";

export const resetDevice = () => unwrap(wrap(invoke("reset_device")));
export const leaveTraining = () => unwrap(wrap(invoke("leave_training")));
export const acknowledgeTrainingEnded = () => unwrap(wrap(invoke("acknowledge_training_ended")));

/** Tells the master who is signed in here. It is only shown there, so a failure is of no consequence. */
export function reportPresence(staffId: string | null) {
  invoke("report_presence", { staffId }).catch(() => {});
}
