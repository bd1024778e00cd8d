import { useState } from "react";
import { showFailure } from "@/domain/failures";

/** Whether a store or a delete is running, and the way to run one. */
export function useBusy() {
  const [busy, setBusy] = useState(false);
  async function run(work: Promise<unknown>, failureText: string) {
    setBusy(true);
    await work.catch((error) => showFailure(error, failureText));
    setBusy(false);
  }
  return [busy, run] as const;
}
