import { useEffect, useState } from "react";
import { useSignedInStaff } from "@/domain/session";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { onAnyEvent } from "@/native/events";
import type { Range } from "../range";
import { rowsOrNone, useReport } from "../use-report";

const TYPING_PAUSE_MS = 250;

export interface LogSearch {
  range: Range;
  type: string | undefined;
  actor: string | undefined;
  text: string;
}

function useAfterTyping(text: string): string {
  const [settled, setSettled] = useState(text);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(text), TYPING_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [text]);
  return settled;
}

/**
 * The log as it was when it was read: new events are only counted, so the list never moves by itself. Whoever
 * may not read the customers sees their events without their contact details, ID numbers and birth dates.
 */
export function useEventLog({ range, type, actor, text }: LogSearch) {
  const query = useAfterTyping(text).trim() || null;
  const readerStaffId = useSignedInStaff()?.id ?? null;
  const [from, to] = range.preset === "all" ? [null, null] : [range.from, range.to];
  const [arrived, setArrived] = useState(0);
  useEffect(() => onAnyEvent(() => setArrived((count) => count + 1)), []);

  const report = useReport([from, to, type, actor, query, readerStaffId], async () => {
    setArrived(0);
    const actorStaffId = actor ?? null;
    const [found, counts] = await Promise.all([
      unwrap(
        commands.eventLog({ from, to, types: type ? [type] : [], actorStaffId, query, readerStaffId }),
      ).catch(() => null),
      rowsOrNone(commands.eventTypeCounts({ from, to, actorStaffId, query, readerStaffId })),
    ]);
    return { found, counts };
  });

  return {
    /** Null when the log could not be read. */
    found: report.data?.found,
    counts: report.data?.counts ?? [],
    loading: report.isFetching,
    loadedAt: report.dataUpdatedAt,
    arrived,
    reload: () => void report.refetch(),
  };
}
