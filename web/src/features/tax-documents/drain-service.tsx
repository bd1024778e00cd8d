import { useB2bDrain } from "@/services/revenue/drain";

/** Keeps the tax documents moving while this window is the master's, whoever is signed in. */
export function B2bDrain() {
  useB2bDrain();
  return null;
}
