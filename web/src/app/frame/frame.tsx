import { type RefObject, Suspense, useLayoutEffect, useRef } from "react";
import { Outlet, useLocation } from "react-router";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { Slot } from "@/parts/slot";
import { fadeOf, LoadingState, Mark, useHiddenEnds, Wordmark } from "@/ui";
import { BackgroundServices } from "../background";
import { Clock } from "./clock";
import { Launchers } from "./launchers";
import { LogOut } from "./log-out";
import { Navigation, useLandingOnSignIn } from "./navigation";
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

/** Scrolls the menu, and only the menu, until the current screen's entry is clear of its faded ends. */
function bringCurrentIntoSight(list: HTMLElement) {
  const entry = list.querySelector<HTMLElement>("[aria-current=page]");
  if (!entry) return;
  const fade = fadeOf(list, "--menu-fade");
  const room = list.getBoundingClientRect();
  const box = entry.getBoundingClientRect();
  // From its top the menu still fades at its foot where more follow, and an entry there would stand in the fade.
  const moreAfter = list.scrollHeight > list.clientHeight + 1;
  const fromTop = box.bottom - room.top + list.scrollTop;
  if (fromTop <= list.clientHeight - (moreAfter ? fade : 0)) list.scrollTo({ top: 0 });
  else if (box.top < room.top + fade) list.scrollBy({ top: box.top - room.top - fade });
  else if (box.bottom > room.bottom - fade) list.scrollBy({ top: box.bottom - room.bottom + fade });
}

/**
 * Keeps the current screen's entry in sight in a menu too long for its column: when another screen opens, when
 * the window gives the menu another height, and when entries come or go, as the modules that bring them do.
 */
function useCurrentInSight(list: RefObject<HTMLElement | null>) {
  const { pathname } = useLocation();
  // biome-ignore lint/correctness/useExhaustiveDependencies: runs again whenever another screen opens
  useLayoutEffect(() => {
    const element = list.current;
    if (!element) return;
    bringCurrentIntoSight(element);
    let height = element.clientHeight;
    const observer = new ResizeObserver(() => {
      if (Math.abs(element.clientHeight - height) < 1) return;
      height = element.clientHeight;
      bringCurrentIntoSight(element);
    });
    observer.observe(element);
    const entries = new MutationObserver(() => bringCurrentIntoSight(element));
    entries.observe(element, { childList: true });
    return () => {
      observer.disconnect();
      entries.disconnect();
    };
  }, [list, pathname]);
}

/** The column beside every screen of the till. In a narrow window it shrinks to its icons. */
export function Frame() {
  const t = useT("tessaron.shell");
  const column = useFrameStart();
  const menu = useRef<HTMLDivElement>(null);
  const hidden = useHiddenEnds(menu, "y");
  useCurrentInSight(menu);
  useLandingOnSignIn();
  return (
    <div className="grid h-full grid-cols-[auto_minmax(0,1fr)] grid-rows-[minmax(0,1fr)_auto]">
      {/* As wide as the longest word of an entry's label in any language, so that a label only ever wraps. */}
      <aside
        ref={column}
        className="flex w-54 flex-col gap-2 overflow-y-auto border-e bg-surface p-2 narrow:w-15"
      >
        {/* In a low window the clock stands beside the mark, in the place of the name. */}
        <header className="flex flex-col gap-2 px-3 pt-2 narrow:items-center narrow:px-0 low:grid low:grid-cols-[auto_minmax(0,1fr)] low:items-center low:gap-x-3 low:gap-y-0 low:pt-1">
          <div className="flex items-center gap-2.5">
            <Mark className="size-7" />
            <span className="min-w-0 narrow:hidden low:hidden">
              <Wordmark />
            </span>
          </div>
          <Clock />
          <div className="empty:hidden low:col-span-full low:mt-2">
            <TradingDay />
          </div>
        </header>
        <StaffBadge />

        <nav aria-label={t("navigation")} className="flex min-h-72 flex-1 flex-col gap-2">
          {/* Where its entries do not all fit, the menu scrolls, and fades where it is cut. */}
          <div
            ref={menu}
            data-more-before={hidden.before || undefined}
            data-more-after={hidden.after || undefined}
            className="flex min-h-0 flex-1 flex-col gap-0.5 overflow-y-auto faded-y-(--menu-fade) [--menu-fade:2rem]"
          >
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
