import { BellRing, ChefHat, TriangleAlert } from "lucide-react";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { cn } from "@/ui";
import { pickupBoard } from "../settings";
import { type PickupEntry, pickupEntries } from "./board";

const RELOAD_MS = 60_000;

async function readBoard() {
  const [tickets, orders] = await Promise.all([
    unwrap(commands.getKdsTickets(null, false)),
    unwrap(commands.listOrders(null, false)),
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

function Half({ title, entries, ready }: { title: string; entries: PickupEntry[]; ready?: boolean }) {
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
      <ul className="grid min-h-0 auto-rows-min grid-cols-2 gap-[0.6em] overflow-hidden p-[5%] @min-[80rem]:grid-cols-3">
        {entries.map((entry) => (
          <li
            key={entry.orderId}
            className={cn(
              "grid place-items-center rounded-2xl py-[0.3em] font-black text-[3.2em] tabular-nums leading-tight",
              ready
                ? "bg-status-ok text-status-ok-surface shadow-card"
                : "border-2 border-border-strong bg-surface-elevated text-fg",
            )}
          >
            {entry.orderNumber}
          </li>
        ))}
      </ul>
    </section>
  );
}
