import { useEffect, useState } from "react";

/** Whole seconds until `at`, negative once it has passed, updated every second; none without a time. */
export function useCountdown(at: string | undefined, serverOffsetMs = 0): number | undefined {
  const target = at ? Date.parse(at) : Number.NaN;
  const read = () =>
    Number.isNaN(target) ? undefined : Math.floor((target - (Date.now() - serverOffsetMs)) / 1000);
  const [seconds, setSeconds] = useState(read);
  // biome-ignore lint/correctness/useExhaustiveDependencies: the target and offset are what it counts to
  useEffect(() => {
    setSeconds(read());
    if (Number.isNaN(target)) return;
    const timer = setInterval(() => setSeconds(read()), 1000);
    return () => clearInterval(timer);
  }, [target, serverOffsetMs]);
  return seconds;
}
