import { useCallback, useSyncExternalStore } from "react";

export function useMediaQuery(condition: string): boolean {
  const subscribe = useCallback(
    (notify: () => void) => {
      const media = matchMedia(condition);
      media.addEventListener("change", notify);
      return () => media.removeEventListener("change", notify);
    },
    [condition],
  );
  return useSyncExternalStore(subscribe, () => matchMedia(condition).matches);
}

/** The same line that the `narrow:` class variant draws. */
export const useIsNarrow = () => useMediaQuery("(width < 52rem)");
