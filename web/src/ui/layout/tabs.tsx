import { ChevronLeft, ChevronRight } from "lucide-react";
import { Tabs as Primitive } from "radix-ui";
import { type ReactNode, type RefObject, useLayoutEffect, useRef } from "react";
import { useT } from "@/i18n";
import { cn } from "../cn";
import { Button } from "../controls/button";
import { type ChoiceProps, choiceBinding, type Option, optionKey } from "../controls/option";
import { Badge } from "../display/badge";
import { fadeOf, useHiddenEnds } from "./hidden-ends";

interface TabsProps<Value extends string> extends Omit<ChoiceProps<Value>, "options" | "disabled"> {
  /** `mark` stands beside the label: whose tab it is, such as an authority's emblem. */
  tabs: readonly (Option<Value> & { count?: number; mark?: ReactNode })[];
  /** The panel of the chosen tab. */
  children?: ReactNode;
}

/** Moves a row most of its width towards its end, or back. */
function page(row: HTMLElement | null, towards: "before" | "after") {
  if (!row) return;
  const rightToLeft = getComputedStyle(row).direction === "rtl";
  const forward = (towards === "after") !== rightToLeft ? 1 : -1;
  row.scrollBy({ left: forward * row.clientWidth * 0.8, behavior: "smooth" });
}

/**
 * Scrolls a row sideways, and only the row, until a tab of it is clear of the faded ends; back to its start
 * when the tab shows from there.
 */
function bringIntoRow(row: HTMLElement, tab: HTMLElement) {
  const style = getComputedStyle(row);
  const fade = fadeOf(row, "--tabs-fade");
  const room = row.getBoundingClientRect();
  const box = tab.getBoundingClientRect();
  // In a right-to-left row the start is on the right, and the offset runs below zero.
  const rightToLeft = style.direction === "rtl";
  const farEdge = rightToLeft
    ? room.right - box.left + Math.abs(row.scrollLeft)
    : box.right - room.left + row.scrollLeft;
  // From its start the row still fades at its end where more follow, and a tab there would stand in the fade.
  const moreAfter = row.scrollWidth > row.clientWidth + 1;
  if (farEdge <= row.clientWidth - (moreAfter ? fade : 0)) row.scrollTo({ left: 0 });
  else if (box.left < room.left + fade) row.scrollBy({ left: box.left - room.left - fade });
  else if (box.right > room.right - fade) row.scrollBy({ left: box.right - room.right + fade });
}

/** The chevron at one end of a row whose tabs do not all fit, which brings those beyond it into sight. */
function MoreButton({ towards, row }: { towards: "before" | "after"; row: RefObject<HTMLElement | null> }) {
  const t = useT("common");
  const before = towards === "before";
  return (
    <Button
      variant="ghost"
      size="icon"
      icon={before ? ChevronLeft : ChevronRight}
      aria-label={before ? t("more_before") : t("more_after")}
      // Narrower on a phone, so that what stands between two of them is room for a tab.
      className="shrink-0 rounded-b-none narrow:w-9"
      onClick={() => page(row.current, towards)}
    />
  );
}

/**
 * A row of tabs. When they do not fit it scrolls sideways, its cut edge fades, and a chevron at that end
 * says that there are more and brings them into sight.
 */
export function Tabs<Value extends string>({
  tabs,
  value,
  onChange,
  className,
  children,
  ...list
}: TabsProps<Value>) {
  const binding = choiceBinding({ value, onChange, options: tabs });
  const listRef = useRef<HTMLDivElement>(null);
  const hidden = useHiddenEnds(listRef);
  // On a narrow screen the row scrolls, and the chosen tab should not stay out of sight: neither one just
  // chosen nor the one that a link opened the page on, also once the row has settled to its width, and
  // again whenever the window gives the row another width.
  // biome-ignore lint/correctness/useExhaustiveDependencies: runs again whenever another tab is chosen
  useLayoutEffect(() => {
    const row = listRef.current;
    const frame = row?.parentElement;
    if (!row || !frame) return;
    // How far this left the row scrolled: once someone has scrolled it on from there, a later resize of the
    // scrolling part alone (a chevron that comes or goes, a tab's name that takes a second line) leaves it
    // where they put it. And whether someone has reached for the row or its chevrons since this placed it.
    let placed: number | undefined;
    let reached = false;
    const bring = (anyway: boolean) => {
      // A row that widened can no longer scroll as far, and the browser takes it back by itself: that is
      // still where this put it.
      const furthest = row.scrollWidth - row.clientWidth;
      const where = placed === undefined ? undefined : Math.min(placed, furthest);
      if (!anyway && where !== undefined && Math.abs(Math.abs(row.scrollLeft) - where) > 1) return;
      if (anyway) reached = false;
      const chosen = row.querySelector<HTMLElement>("[data-state=active]");
      if (chosen) bringIntoRow(row, chosen);
      // In a right-to-left row the offset runs below zero.
      placed = Math.abs(row.scrollLeft);
    };
    bring(true);
    const onRow = new ResizeObserver(() => bring(false));
    onRow.observe(row);
    // The frame of chevrons and row takes another width only from the page around it. The row has then
    // been laid anew, and the browser may have taken it back to its start by itself, where everything fit
    // for a while: that is no one's scrolling, and the chosen tab comes back into sight.
    let width = frame.clientWidth;
    const onFrame = new ResizeObserver(() => {
      if (Math.abs(frame.clientWidth - width) < 1) return;
      width = frame.clientWidth;
      bring(true);
    });
    onFrame.observe(frame);
    // A window that grew and shrank back between two frames, with the page read while it was wide, has had
    // the row laid out wide and taken back to its start, while the observers, which compare a size only with
    // the one they last reported, report nothing. The window still tells of its resize: unless someone has
    // reached for the row or its chevrons since, the chosen tab comes back into sight.
    const onReach = () => {
      reached = true;
    };
    const onWindow = () => {
      if (!reached) bring(true);
    };
    const reaching = ["pointerdown", "touchstart", "wheel", "keydown"] as const;
    for (const kind of reaching) frame.addEventListener(kind, onReach, { passive: true });
    window.addEventListener("resize", onWindow);
    return () => {
      onRow.disconnect();
      onFrame.disconnect();
      for (const kind of reaching) frame.removeEventListener(kind, onReach);
      window.removeEventListener("resize", onWindow);
    };
  }, [binding.value]);
  return (
    <Primitive.Root className={cn("flex min-w-0 flex-col gap-4", className)} {...binding}>
      <div
        data-slot="tabs-row"
        className="flex shrink-0 items-stretch shadow-[inset_0_-1px_var(--color-border)]"
      >
        {hidden.before && <MoreButton towards="before" row={listRef} />}
        <Primitive.List
          ref={listRef}
          data-more-before={hidden.before || undefined}
          data-more-after={hidden.after || undefined}
          className={cn(
            "scroll-row flex min-w-0 flex-1 gap-1",
            // On a phone the fades are narrower, so that a tab of two lines fits whole between two chevrons.
            "faded-x-(--tabs-fade) [--tabs-fade:2.5rem] narrow:[--tabs-fade:1rem]",
          )}
          {...list}
        >
          {tabs.map((tab) => (
            <Primitive.Trigger
              key={tab.value}
              data-slot="tabs-trigger"
              value={optionKey(tab.value)}
              disabled={tab.disabled}
              className={cn(
                "flex h-11 shrink-0 items-center gap-2 border-transparent border-b-2 px-3 font-semibold text-fg-muted",
                "rounded-t-lg outline-none hover:text-fg focus-visible:bg-fg/7 disabled:opacity-45 data-[state=active]:border-primary data-[state=active]:text-fg",
                "narrow:h-auto narrow:min-h-11 narrow:px-2 narrow:py-1",
              )}
            >
              {tab.icon && <tab.icon />}
              {/* A long name takes a second line on a phone rather than stand wider than what the row shows.
                  A single word longer than that line is hyphenated where the language's rules are at hand, and
                  otherwise widens its tab: a word is never broken at a letter that is no break, such as the
                  German Plattformeinträge into Plattformei and nträge. */}
              <span className="narrow:grid narrow:grid-cols-[fit-content(6.5rem)] narrow:text-balance narrow:text-center narrow:leading-tight narrow:hyphens-auto">
                {tab.label}
              </span>
              {tab.mark}
              {tab.count !== undefined && (
                <Badge tone={tab.value === value ? "primary" : "neutral"}>{tab.count}</Badge>
              )}
            </Primitive.Trigger>
          ))}
        </Primitive.List>
        {hidden.after && <MoreButton towards="after" row={listRef} />}
      </div>
      {children && (
        <Primitive.Content
          value={binding.value}
          tabIndex={-1}
          className="flex min-h-0 flex-1 flex-col gap-5 outline-none"
        >
          {children}
        </Primitive.Content>
      )}
    </Primitive.Root>
  );
}
