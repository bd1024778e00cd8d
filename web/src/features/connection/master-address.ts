// Finding a master, and asking an address who answers there.

import { sleep } from "@/base/sleep";
import { unwrap } from "@/native/answer";
import { commands, type ProbedMaster } from "@/native/bindings.gen";

const DEFAULT_PORT = 7355;
const SECOND_PROBE_AFTER_MS = 1500;

export interface FoundMaster extends ProbedMaster {
  url: string;
}

/** "host:port", without the scheme, blanks and slashes that may have been typed around it. */
export function bareAddress(typed: string): string {
  return typed
    .trim()
    .replace(/^https?:\/\//i, "")
    .replace(/\/+$/, "");
}

export function masterUrl(typed: string): string {
  const address = bareAddress(typed);
  return `https://${address.includes(":") ? address : `${address}:${DEFAULT_PORT}`}`;
}

/** Asks twice: a device that has only just joined the network often loses its first request. */
export async function probeMaster(typed: string): Promise<FoundMaster> {
  const url = masterUrl(typed);
  const probe = () => unwrap(commands.probeMaster(url));
  const master = await probe().catch(async () => {
    await sleep(SECOND_PROBE_AFTER_MS);
    return probe();
  });
  return { ...master, url };
}
