import { Suspense, useLayoutEffect, useRef } from "react";
import { Outlet } from "react-router";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { Slot } from "@/parts/slot";
import { LoadingState, Mark, Wordmark } from "@/ui";
import { BackgroundServices } from "../background";
import { Clock } from "./clock";
import { Launchers } from "./launchers";
import { LogOut } from "./log-out";
import { Navigation } from "./navigation";
import { StaffBadge } from "./staff-badge";
import { TradingDay } from "./trading-day";

/** Tells the notifications how wide the column is, so that on a phone they lie beside it. */
function useFrameStart() {
  const column = useRef<HTMLElement>(null);
  useLayoutEffect(() => {
    const element = column.current;
    if (!element) return;
    const root = document.documentElement.style;
    const observer = new ResizeObserver(() => root.setProperty("--frame-start", `${element.offsetWidth}px`));
    observer.observe(element);
    return () => {
      observer.disconnect();
      root.removeProperty("--frame-start");
    };
  }, []);
  return column;
}

/** The column beside every screen of the till. In a narrow window it shrinks to its icons. */
export function Frame() {
  const t = useT("tessaron.shell");
  const column = useFrameStart();
  return (
    <div className="grid h-full grid-cols-[auto_minmax(0,1fr)] grid-rows-[minmax(0,1fr)_auto]">
      <aside
        ref={column}
        className="flex w-52 flex-col gap-2 overflow-y-auto border-e bg-surface p-2 narrow:w-15"
      >
        <header className="flex flex-col gap-2 px-3 pt-2 narrow:items-center narrow:px-0">
          <div className="flex items-center gap-2.5">
            <Mark className="size-7" />
            <span className="min-w-0 narrow:hidden">
              <Wordmark />
            </span>
          </div>
          <Clock />
          <TradingDay />
        </header>
        <StaffBadge />

        <nav aria-label={t("navigation")} className="flex min-h-72 flex-1 flex-col gap-2">
          <div className="flex min-h-0 flex-1 flex-col gap-0.5 overflow-y-auto">
            <Navigation place="main" />
          </div>
          <div className="flex flex-col gap-0.5 border-t pt-2">
            <Slot of={slots.frameActions} />
            <Launchers />
            <div className="flex flex-wrap gap-0.5 empty:hidden">
              <Slot of={slots.statusGlyphs} />
            </div>
            <Navigation place="foot" />
            <LogOut />
          </div>
        </nav>
      </aside>

      <main className="relative flex flex-col">
        <Suspense fallback={<LoadingState />}>
          <Outlet />
        </Suspense>
      </main>

      <div className="col-span-full">
        <BackgroundServices runs="frame" />
      </div>
    </div>
  );
}
