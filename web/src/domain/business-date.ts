import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";

/** The trading day as "YYYY-MM-DD": it stays yesterday's until the rollover hour. */
export function useBusinessDate(): string | undefined {
  return useNative({
    key: ["businessDate"],
    read: () => unwrap(commands.getBusinessDate()),
    reloadOn: ["config."],
    refreshMs: 60_000,
  }).data;
}
