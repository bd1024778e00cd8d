// The commands behind the frame's banners. Only a replica or a device in training ever reaches them.

import { unwrap } from "./answer";
import { invoke } from "./transport";
import { wrap } from "./wrap";

/** The master that a replica follows, as its last greeting described it. */
export interface MasterInfo {
  version: string | null;
  olderThanThis: boolean;
  commands: string[];
}

export const lanMaster = () => invoke<MasterInfo | null>("lan_master");
export const resetDevice = () => unwrap(wrap(invoke("reset_device")));
export const leaveTraining = () => unwrap(wrap(invoke("leave_training")));
export const acknowledgeTrainingEnded = () => unwrap(wrap(invoke("acknowledge_training_ended")));
