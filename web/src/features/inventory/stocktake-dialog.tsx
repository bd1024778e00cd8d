import { useId, useMemo, useState } from "react";
import { exampleQuantity } from "@/domain/examples";
import { plainQuantity, quantityText, unitSymbol } from "@/domain/measures";
import { stockTargetOf } from "@/domain/stock";
import type { StockScan } from "@/domain/stock-scan";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { Banner, Input, Modal, SearchField } from "@/ui";
import { type CountEntry, countOf } from "./count";
import { useBrandedName } from "./named";
import { ScanBox } from "./scan-box";
import { matchesSearch, type NamedUnit } from "./shelf";

const SEARCH_FROM = 8;
const BLANK: CountEntry = { loose: "", packs: "" };

export function StocktakeDialog({ rows, onClose }: { rows: NamedUnit[]; onClose(): void }) {
  const t = useT("tessaron.inventory");
  const brandedName = useBrandedName();
  const counted = useMemo(
    () =>
      rows
        .filter(({ unit }) => unit.archivedAt === null && unit.mode !== "expanded")
        .sort((a, b) => a.name.localeCompare(b.name)),
    [rows],
  );
  const [entries, setEntries] = useState<Record<string, CountEntry>>({});
  const [query, setQuery] = useState("");
  const dialogId = useId();

  const states = counted.map((row) => ({
    row,
    count: countOf(entries[row.unit.id] ?? BLANK, row.unit.packMilli),
  }));
  const ready =
    states.some(({ count }) => count.state === "counted") &&
    states.every(({ count }) => count.state !== "not_ready");
  const shown = states.filter(({ row }) => matchesSearch(row, query, true));

  const faultId = (unitId: string) => `${dialogId}-${unitId}-fault`;
  const change = (id: string, patch: Partial<CountEntry>) =>
    setEntries((before) => ({ ...before, [id]: { ...(before[id] ?? BLANK), ...patch } }));

  function scanned(scan: StockScan): string | undefined {
    if (scan.kind === "untracked") return t("count_untracked");
    if (scan.kind === "ambiguous") return t("scan_ambiguous");
    if (scan.kind === "unknown") return t("scan_unknown");
    const row = counted.find(({ unit }) => unit.id === scan.unit.id);
    if (!row) return t("count_untracked");
    setEntries((before) => {
      const entry = before[row.unit.id] ?? BLANK;
      const loose = countOf({ loose: entry.loose, packs: "" }, null);
      const counted = scan.viaPack
        ? { ...entry, packs: String(Number(entry.packs || 0) + 1) }
        : { ...entry, loose: plainQuantity((loose.state === "counted" ? loose.milli : 0) + 1000) };
      return { ...before, [row.unit.id]: counted };
    });
    return undefined;
  }

  async function save() {
    const lines = states.flatMap(({ row, count }) =>
      count.state === "counted" ? [{ ...stockTargetOf(row.unit.id), qtyMilli: count.milli }] : [],
    );
    if (await submitWithApproval("inventory.count", { lines })) onClose();
  }

  return (
    <Modal
      size="xl"
      title={t("stocktake_title")}
      description={t("blank_not_counted")}
      onClose={onClose}
      act={{ label: t("save_count"), ready, run: save }}
    >
      <div className="grid grid-cols-2 gap-4 narrow:grid-cols-1">
        {counted.length > SEARCH_FROM && (
          <SearchField value={query} onChange={setQuery} placeholder={t("search")} className="self-end" />
        )}
        <ScanBox units={rows.map(({ unit }) => unit)} onScan={scanned} />
      </div>
      <ul className="flex flex-col divide-y rounded-xl border" aria-label={t("count_rows")}>
        {shown.map(({ row, count }) => {
          const { unit } = row;
          const entry = entries[unit.id] ?? BLANK;
          const wrong = count.state === "not_ready" ? count.wrong : undefined;
          const size = unit.packMilli ? `${plainQuantity(unit.packMilli)} ${unitSymbol(unit.unit)}` : "";
          return (
            <li key={unit.id} aria-label={row.name} className="flex flex-wrap items-center gap-3 p-3">
              <div className="min-w-40 flex-1">
                <p className="truncate font-semibold">{brandedName(row)}</p>
                <p className="text-caption text-fg-muted">
                  {unit.onHandMilli === null ? t("not_counted") : quantityText(unit.onHandMilli, unit.unit)}
                </p>
                {unit.inKitchenMilli > 0 && (
                  <p className="text-caption text-status-warn-fg">
                    {t("held_in_kitchen", { qty: quantityText(unit.inKitchenMilli, unit.unit) })}
                  </p>
                )}
              </div>
              {unit.packMilli ? (
                <span className="flex items-center gap-2">
                  <Input
                    aria-label={t("packs_counted")}
                    aria-invalid={wrong === "packs" || undefined}
                    aria-describedby={wrong === "packs" ? faultId(unit.id) : undefined}
                    className="w-20"
                    inputMode="numeric"
                    value={entry.packs}
                    onValueChange={(packs) => change(unit.id, { packs })}
                  />
                  <span className="whitespace-nowrap text-fg-muted">{t("times_pack", { size })}</span>
                </span>
              ) : null}
              <Input
                aria-label={t("loose_counted")}
                aria-invalid={wrong === "loose" || undefined}
                aria-describedby={wrong === "loose" ? faultId(unit.id) : undefined}
                className="w-28"
                inputMode="decimal"
                suffix={unitSymbol(unit.unit)}
                value={entry.loose}
                onValueChange={(loose) => change(unit.id, { loose })}
              />
              {wrong && (
                <p
                  id={faultId(unit.id)}
                  role="alert"
                  className="basis-full text-end text-caption text-status-danger-fg"
                >
                  {t(wrong === "packs" ? "fault_packs" : "fault_count", { example: exampleQuantity() })}
                </p>
              )}
            </li>
          );
        })}
      </ul>
      {states.some(({ count }) => count.state === "not_ready") && (
        <Banner tone="warn">{t("count_not_ready", { example: exampleQuantity() })}</Banner>
      )}
    </Modal>
  );
}
