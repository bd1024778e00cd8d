import { useEffect, useReducer } from "react";

/** The longest wait that a timer of the page keeps; a later moment is waited for in steps. */
const LONGEST_WAIT_MS = 2_147_483_647;

/** Whether the page's clock has not yet passed `untilMs`. The component is drawn again the moment it has. */
export function useStillBefore(untilMs: number | undefined): boolean {
  const [looked, lookAgain] = useReducer((times: number) => times + 1, 0);
  const before = untilMs !== undefined && Date.now() <= untilMs;
  // biome-ignore lint/correctness/useExhaustiveDependencies: each look arms the timer again
  useEffect(() => {
    if (!before || untilMs === undefined) return;
    const timer = setTimeout(lookAgain, Math.min(untilMs - Date.now() + 1, LONGEST_WAIT_MS));
    return () => clearTimeout(timer);
  }, [before, untilMs, looked]);
  return before;
}
