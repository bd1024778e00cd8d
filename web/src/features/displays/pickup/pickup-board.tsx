import { BellRing, ChefHat, TriangleAlert } from "lucide-react";
import { type RefObject, useEffect, useRef, useState } from "react";
import { useSetting } from "@/domain/settings";
import { useQuietWhile } from "@/domain/update/quiet";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { cn } from "@/ui";
import { pickupBoard } from "../settings";
import { type PickupEntry, pickupEntries } from "./board";
import { fitNumbers } from "./fit";

const RELOAD_MS = 60_000;

async function readBoard() {
  const [tickets, orders] = await Promise.all([
    unwrap(commands.getKdsTickets({ includeServed: false })),
    unwrap(commands.listOrders({ openOnly: false })),
  ]);
  return { tickets, orders, readAtMs: Date.now() };
}

/** The public board of order numbers. A failed read keeps the last board and says that it may be wrong. */
export function PickupBoard() {
  const t = useT("tessaron");
  const { readyExpiryMinutes } = useSetting(pickupBoard);
  const board = useNative({
    key: ["pickupBoard"],
    read: readBoard,
    reloadOn: () => true,
    refreshMs: RELOAD_MS,
  });
  const { data } = board;
  const entries = data
    ? pickupEntries(data.tickets, data.orders, { nowMs: data.readAtMs, readyExpiryMinutes })
    : [];
  // An update restarts the board only while it shows no number.
  useQuietWhile(data !== undefined && entries.length === 0);
  return (
    <div className="flex h-full flex-col">
      {board.error && (
        <p
          role="alert"
          className="flex items-center justify-center gap-2 bg-status-danger px-4 py-2 text-center font-semibold text-white"
        >
          <TriangleAlert className="shrink-0" />
          {t("kds.load_failed")}
        </p>
      )}
      <PickupView entries={entries} />
    </div>
  );
}

/** The two halves of the board, which the settings page previews with sample numbers. */
export function PickupView({ entries, className }: { entries: readonly PickupEntry[]; className?: string }) {
  const t = useT("tessaron.display");
  const half = (state: PickupEntry["state"]) => entries.filter((entry) => entry.state === state);
  return (
    <div className={cn("min-h-0 flex-1 [container-type:size]", className)}>
      <div className="grid h-full grid-cols-2 text-[length:clamp(1rem,1.7cqw,2.4rem)] @max-[40rem]:grid-cols-1 @max-[40rem]:grid-rows-2">
        <Half title={t("preparing")} entries={half("preparing")} />
        <Half title={t("ready")} entries={half("ready")} ready />
      </div>
    </div>
  );
}

/** The board's usual number size, in units of its text. */
const NUMBER_EM = 3.2;

/** The size of the box that the numbers fill, and the board's text size there. */
function useBox(box: RefObject<HTMLElement | null>) {
  const [size, setSize] = useState<{ widthPx: number; heightPx: number; largestPx: number }>();
  useEffect(() => {
    const element = box.current;
    if (!element) return;
    const observer = new ResizeObserver(([entry]) => {
      if (!entry) return;
      const textPx = Number.parseFloat(getComputedStyle(element).fontSize) || 16;
      const { width, height } = entry.contentRect;
      setSize({ widthPx: width, heightPx: height, largestPx: textPx * NUMBER_EM });
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [box]);
  return size;
}

function Half({ title, entries, ready }: { title: string; entries: PickupEntry[]; ready?: boolean }) {
  const box = useRef<HTMLDivElement>(null);
  const size = useBox(box);
  const grid =
    size &&
    fitNumbers(
      entries.map((entry) => entry.orderNumber),
      size,
    );
  return (
    <section
      aria-label={title}
      className={cn("flex min-h-0 flex-col", ready ? "bg-status-ok-surface" : "bg-surface")}
    >
      <h2
        className={cn(
          "flex items-center gap-[0.5em] px-[5%] py-[0.6em] font-bold text-[1.4em] uppercase tracking-wide",
          ready ? "bg-status-ok text-status-ok-surface" : "bg-fg/8 text-fg-muted",
        )}
      >
        {ready ? <BellRing className="size-[1em]" /> : <ChefHat className="size-[1em]" />}
        {title}
      </h2>
      <div ref={box} className="min-h-0 flex-1 overflow-hidden p-[4%]">
        <ul
          className="grid auto-rows-min grid-cols-2 gap-[0.2em] text-[3.2em]"
          style={
            grid && {
              gridTemplateColumns: `repeat(${grid.columns}, minmax(0, 1fr))`,
              fontSize: grid.numberPx,
            }
          }
        >
          {entries.map((entry) => (
            <li
              key={entry.orderId}
              className={cn(
                "grid place-items-center rounded-[0.2em] py-[0.1em] font-black tabular-nums leading-[1.25]",
                ready
                  ? "bg-status-ok text-status-ok-surface shadow-card"
                  : "border-2 border-border-strong bg-surface-elevated text-fg",
              )}
            >
              {entry.orderNumber}
            </li>
          ))}
        </ul>
      </div>
    </section>
  );
}
