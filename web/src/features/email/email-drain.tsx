import { useProfile } from "@/domain/device";
import { useEmailDrain } from "@/services/email/drain";

/** Sends what the outbox holds, on the master, whether or not anyone is signed in. */
export function EmailDrain() {
  useEmailDrain(useProfile()?.role);
  return null;
}
