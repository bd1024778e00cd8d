import { useEffect } from "react";
import { deviceId, useProfile } from "@/domain/device";
import { submitAs } from "@/domain/submit";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { logger } from "@/native/log";

const RETRY_MS = 30_000;

/** Writes a finished training into the real venue's log, trying until the master has it. */
export function TrainingEndRecorder() {
  const training = useProfile()?.lastTraining;
  useEffect(() => {
    if (!training?.endedAt) return;
    const { startedAt, endedAt, startedByStaffId: staffId } = training;

    async function record() {
      try {
        const commandId = `training-end-${deviceId()}-${startedAt}`;
        await submitAs({ staffId, commandId }, "training.end", { startedAt, endedAt });
        await unwrap(commands.acknowledgeTrainingEnded());
        clearInterval(timer);
      } catch (error) {
        logger.warn("training end not recorded yet", error);
      }
    }

    const timer = setInterval(record, RETRY_MS);
    void record();
    return () => clearInterval(timer);
  }, [training]);
  return null;
}
