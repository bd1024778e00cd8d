// What stands over the whole window while the link to the master is in a state that no waiting mends.

import type { ReactNode } from "react";

/**
 * Hides the screens beneath it entirely: they show what is no longer so, and their words would show through
 * between the lines of its own.
 */
export function WindowCover({ children }: { children: ReactNode }) {
  return (
    <div role="alert" className="fixed inset-0 z-50 flex overflow-y-auto bg-app-bg">
      {children}
    </div>
  );
}
