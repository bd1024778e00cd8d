// Packing a store order: scan or tap each unit into the bag, mark what is not there, then mark it ready.

import { useEffect, useRef, useState } from "react";
import { errorMessage, messageOf } from "@/base/errors";
import { deviceId } from "@/domain/device";
import { type BoardOrder, paidAtCounter } from "@/domain/external-order/board-order";
import { useT } from "@/i18n";
import type { ExternalOrderView, ExternalPickReplacement } from "@/native/bindings.gen";
import { countOf, NO_PACKING, packedCount } from "@/parts/order-board/packing";
import type { Picking } from "@/services/intake/intake-requests";
import { Button, cn, Modal } from "@/ui";
import { claim, markReady, release, sendPicking } from "./actions";
import { usePackerElsewhere } from "./packer";
import { ReplacementPicker } from "./replacement-picker";
import { askWeighed } from "./weigh-prompt";

const SHORTEST_CODE = 8;

/** What a scanned code does to the picking: the line it packs one more of, or why it packs nothing. */
export function scanOutcome(
  order: BoardOrder,
  picking: Picking,
  code: string,
): { packs: string } | { warning: "too_short" | "fully_packed" | "not_in_order"; name?: string } {
  if (code.length < SHORTEST_CODE) return { warning: "too_short" };
  const lines = order.items.filter((item) => item.gtin === code);
  const open = lines.find(
    (item) =>
      !picking.unavailable.includes(item.externalId) && countOf(picking, item.externalId) < item.quantity,
  );
  if (open) return { packs: open.externalId };
  const [first] = lines;
  return first ? { warning: "fully_packed", name: first.name } : { warning: "not_in_order" };
}

/** The picking with `by` more of a line, kept within 0 and its quantity. */
export function packMore(picking: Picking, order: BoardOrder, externalId: string, by: number): Picking {
  const item = order.items.find((line) => line.externalId === externalId);
  if (!item) return picking;
  const count = Math.max(0, Math.min(item.quantity, countOf(picking, externalId) + by));
  const packed = picking.packed.filter((entry) => entry.externalId !== externalId);
  return { ...picking, packed: count > 0 ? [...packed, { externalId, count }] : packed };
}

/** A line marked unavailable holds nothing; one that is there again loses its replacement. */
export function toggleUnavailable(picking: Picking, externalId: string): Picking {
  if (picking.unavailable.includes(externalId)) {
    return {
      ...picking,
      unavailable: picking.unavailable.filter((id) => id !== externalId),
      replacements: picking.replacements.filter((entry) => entry.forExternalId !== externalId),
    };
  }
  return {
    packed: picking.packed.filter((entry) => entry.externalId !== externalId),
    unavailable: [...picking.unavailable, externalId],
    replacements: picking.replacements,
  };
}

/** A weighed line counts as packed whole, at its weight, and is there after all. */
export function weighLine(picking: Picking, externalId: string, quantity: number, qtyMilli: number): Picking {
  return {
    packed: [
      ...picking.packed.filter((entry) => entry.externalId !== externalId),
      { externalId, count: quantity, qtyMilli },
    ],
    unavailable: picking.unavailable.filter((id) => id !== externalId),
    replacements: picking.replacements.filter((entry) => entry.forExternalId !== externalId),
  };
}

/** Puts a replacement in for an unavailable line, in place of any it had. */
function replaceLine(picking: Picking, replacement: ExternalPickReplacement): Picking {
  return {
    ...picking,
    replacements: [
      ...picking.replacements.filter((entry) => entry.forExternalId !== replacement.forExternalId),
      replacement,
    ],
  };
}

/** A picking's content in one text, whatever order its entries and their keys came in. */
export function pickingKey({ packed, unavailable, replacements }: Picking): string {
  const plain = (entry: object) =>
    Object.fromEntries(
      Object.entries(entry)
        .filter(([, value]) => value !== null && value !== undefined)
        .sort(([a], [b]) => a.localeCompare(b)),
    );
  return JSON.stringify([
    [...packed].sort((a, b) => a.externalId.localeCompare(b.externalId)).map(plain),
    [...unavailable].sort(),
    replacements
      .filter((entry) => unavailable.includes(entry.forExternalId))
      .sort((a, b) => a.forExternalId.localeCompare(b.forExternalId))
      .map(plain),
  ]);
}

/**
 * What the dialog shows when the row brings a picking: nothing new while the row only echoes something this
 * dialog sent (the latest, or one overtaken by later changes still on their way); else the row's, which
 * another device wrote.
 */
export function followedPicking(
  shown: Picking,
  sentHere: readonly string[],
  row: Picking | null | undefined,
): Picking | undefined {
  if (!row) return undefined;
  const key = pickingKey(row);
  if (sentHere.includes(key) || key === pickingKey(shown)) return undefined;
  return { packed: row.packed, unavailable: row.unavailable, replacements: row.replacements };
}

export function PackingPanel({
  row,
  order,
  onClose,
}: {
  row: ExternalOrderView;
  order: BoardOrder;
  onClose(): void;
}) {
  const t = useT("tessaron.delivery");
  const board = useT("tessaron.order_board");
  const [picking, setPicking] = useState<Picking>(row.picking ?? NO_PACKING);
  const [message, setMessage] = useState<{ text: string; ok: boolean }>();
  const [failure, setFailure] = useState<string>();
  const [scan, setScan] = useState("");
  const [replacing, setReplacing] = useState<string>();
  const scanner = useRef<HTMLInputElement>(null);
  const packer = usePackerElsewhere(row);
  // What this dialog sent, so that the row's echo of it is told from another device's change.
  const sentHere = useRef<string[]>([]);
  const latestRow = useRef(row);
  latestRow.current = row;
  const code = row.displayCode ? `#${row.displayCode}` : `#${row.id}`;
  const { packed, total } = packedCount(order, picking);
  const measureOf = (externalId: string) =>
    row.items.find((line) => line.externalId === externalId)?.measure ?? undefined;
  const weigh = async (externalId: string) => {
    const item = order.items.find((line) => line.externalId === externalId);
    const measure = measureOf(externalId);
    if (!item || !measure) return;
    const start =
      picking.packed.find((entry) => entry.externalId === externalId)?.qtyMilli ?? measure.quantityMilli;
    const milli = await askWeighed(item.name, measure.unit, start);
    if (milli !== undefined) await change(weighLine(picking, externalId, item.quantity, milli));
  };

  // Opening claims the order when nobody holds it; closing lets go of a claim of this device's, as it then
  // stands: another device may have taken the order over meanwhile, or this one taken it back.
  // biome-ignore lint/correctness/useExhaustiveDependencies: claimed once for the panel's life
  useEffect(() => {
    if (!row.picking?.pickerDeviceId) void claim(row).catch((error: unknown) => setFailure(messageOf(error)));
    return () => {
      const holder = latestRow.current.picking?.pickerDeviceId;
      if (!holder || holder === deviceId()) void release(latestRow.current).catch(() => {});
    };
  }, []);

  // While it is open the dialog follows what another device packs.
  useEffect(() => {
    const sent = sentHere.current;
    setPicking((shown) => followedPicking(shown, sent, row.picking) ?? shown);
    // Once another device's picking is in, what this one sent before can no longer come back.
    if (row.picking && !sent.includes(pickingKey(row.picking))) sentHere.current = [];
  }, [row.picking]);

  const change = async (next: Picking, said?: { text: string; ok: boolean }) => {
    sentHere.current = [...sentHere.current.slice(-49), pickingKey(next)];
    setPicking(next);
    setMessage(said);
    setFailure(undefined);
    try {
      await sendPicking(row, next);
    } catch (error) {
      setFailure(errorMessage(error, t("picking_not_written")));
    }
  };

  const onScan = () => {
    const text = scan.trim();
    setScan("");
    const outcome = scanOutcome(order, picking, text);
    if ("packs" in outcome && measureOf(outcome.packs)) {
      const item = order.items.find((line) => line.externalId === outcome.packs);
      setMessage({ text: t("scan_weigh", { name: item?.name }), ok: true });
      void weigh(outcome.packs);
    } else if ("packs" in outcome) {
      const next = packMore(picking, order, outcome.packs, 1);
      const item = order.items.find((line) => line.externalId === outcome.packs);
      const said = t("scan_packed", {
        name: item?.name,
        count: countOf(next, outcome.packs),
        qty: item?.quantity,
      });
      void change(next, { text: said, ok: true });
    } else {
      setMessage({ text: t(`scan_${outcome.warning}`, { code: text, name: outcome.name }), ok: false });
    }
  };

  const unavailableCount = picking.unavailable.length;
  const replacedCount = picking.replacements.filter((entry) =>
    picking.unavailable.includes(entry.forExternalId),
  ).length;
  const allDone = order.items.every(
    (item) =>
      picking.unavailable.includes(item.externalId) || countOf(picking, item.externalId) >= item.quantity,
  );
  const doneLabel =
    unavailableCount === 0 && replacedCount === 0
      ? t("all_packed")
      : [
          t("packed_mark"),
          unavailableCount > 0 && t("count_not_available", { count: unavailableCount }),
          replacedCount > 0 && t("count_replaced", { count: replacedCount }),
        ]
          .filter(Boolean)
          .join(", ");

  return (
    <Modal
      size="lg"
      title={t("packing_title", { order: code })}
      description={`${t("packed_of", { packed, total })} · ${t("scanner_ready")}`}
      onClose={onClose}
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            {t("close")}
          </Button>
          {allDone && row.lastSyncedState !== "ready" && (
            <Button
              className="h-auto min-h-11 shrink whitespace-normal py-2"
              onClick={async () => {
                // Another device's packing is not this one's to finish.
                if (packer) return setFailure(t("packed_elsewhere", packer));
                try {
                  await markReady(row, { store: true, paidAtCounter: paidAtCounter(row) });
                  onClose();
                } catch (error) {
                  setFailure(messageOf(error));
                }
              }}
            >
              {t("done_mark_ready", { done: doneLabel })}
            </Button>
          )}
        </>
      }
    >
      <form
        onSubmit={(event) => {
          event.preventDefault();
          onScan();
        }}
      >
        <input
          ref={scanner}
          aria-label={t("scanner_input")}
          // biome-ignore lint/a11y/noAutofocus: the scanner types here
          autoFocus
          className="absolute size-px opacity-0"
          value={scan}
          onChange={(event) => setScan(event.target.value)}
        />
      </form>
      {message && (
        <p
          role="status"
          className={cn("font-semibold", message.ok ? "text-status-ok-fg" : "text-status-warn-fg")}
        >
          {message.text}
        </p>
      )}
      {failure && (
        <p role="alert" className="text-status-danger-fg">
          {failure}
        </p>
      )}
      {packer && (
        <div className="flex flex-wrap items-center gap-2 rounded-lg bg-status-warn-surface px-3 py-2">
          <p className="min-w-0 flex-1 font-semibold text-status-warn-fg">🧺 {t("being_picked", packer)}</p>
          <Button
            size="sm"
            variant="outline"
            onClick={() =>
              void claim(row, true).then(
                () => setFailure(undefined),
                (error) => setFailure(String(error.message ?? error)),
              )
            }
          >
            {board("take_over")}
          </Button>
        </div>
      )}
      <ul className="flex flex-col divide-y divide-border">
        {order.items.map((item) => {
          const count = countOf(picking, item.externalId);
          const unavailable = picking.unavailable.includes(item.externalId);
          const replacement = picking.replacements.find((entry) => entry.forExternalId === item.externalId);
          const remaining = item.quantity - count;
          return (
            <li key={item.externalId} className="flex flex-wrap items-center gap-2 py-2">
              <button
                type="button"
                disabled={unavailable || (remaining <= 0 && !measureOf(item.externalId))}
                className="flex min-h-11 min-w-0 flex-1 items-center gap-2 rounded-lg px-2 text-start hover:bg-fg/5 active:scale-[0.97]"
                onClick={() =>
                  measureOf(item.externalId)
                    ? void weigh(item.externalId)
                    : void change(packMore(picking, order, item.externalId, 1))
                }
              >
                <span className="w-12 font-bold tabular-nums">
                  {unavailable ? "—" : `${count}/${item.quantity}`}
                </span>
                <span className="flex min-w-0 flex-col">
                  <span className={cn("font-semibold", unavailable && "text-fg-muted line-through")}>
                    {item.quantity}× {item.name}
                  </span>
                  {replacement && (
                    <span className="text-caption">
                      → {replacement.qty}× {replacement.name}
                    </span>
                  )}
                </span>
              </button>
              {measureOf(item.externalId) && !unavailable && (
                <Button size="sm" variant="outline" onClick={() => void weigh(item.externalId)}>
                  {count > 0 ? t("reweigh") : t("weigh")}
                </Button>
              )}
              {count > 0 && !unavailable && (
                <Button
                  size="sm"
                  variant="outline"
                  aria-label={t("unpack_one", { name: item.name })}
                  onClick={() => void change(packMore(picking, order, item.externalId, -1))}
                >
                  −
                </Button>
              )}
              {remaining >= 2 && !unavailable && (
                <Button
                  size="sm"
                  variant="outline"
                  onClick={() => void change(packMore(picking, order, item.externalId, remaining))}
                >
                  {t("pack_all")}
                </Button>
              )}
              {unavailable && (
                <Button size="sm" variant="outline" onClick={() => setReplacing(item.externalId)}>
                  {picking.replacements.some((entry) => entry.forExternalId === item.externalId)
                    ? t("replace_change")
                    : t("replace")}
                </Button>
              )}
              {(count === 0 || unavailable) && (
                <Button
                  size="sm"
                  variant={unavailable ? "outline" : "ghost"}
                  onClick={() => void change(toggleUnavailable(picking, item.externalId))}
                >
                  {unavailable ? t("have_it") : t("not_available")}
                </Button>
              )}
            </li>
          );
        })}
      </ul>
      {replacing && (
        <ReplacementPicker
          brand={row.brand}
          line={order.items.find((item) => item.externalId === replacing) ?? (order.items[0] as never)}
          onPick={(replacement) => {
            setReplacing(undefined);
            void change(replaceLine(picking, replacement));
          }}
          onClose={() => setReplacing(undefined)}
        />
      )}
    </Modal>
  );
}
