import { Check } from "lucide-react";
import { useState } from "react";
import { useDates } from "@/domain/dates";
import { quantityText } from "@/domain/measures";
import { slots } from "@/domain/slots";
import { isOnShelf, stockQuery, useStockUnitName } from "@/domain/stock";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import type { StockUnitView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Slot } from "@/parts/slot";
import { Badge, Button, LoadingState, Page, PageHeader, Sheet, useSingleFlight } from "@/ui";
import { milliOf, oneMorePack, type Quantity } from "./keyed-quantity";
import { QuantityPad } from "./quantity";
import { StockList } from "./stock-list";

/** The units on the shelves, under the names that staff know them by. Nothing until they are read. */
export function useShelfUnits() {
  const nameOf = useStockUnitName();
  return useNative(stockQuery)
    .data?.filter(isOnShelf)
    .map((unit) => ({ ...unit, name: nameOf(unit) }));
}

/** Counts one unit at a time, and books each count as it is made. */
export function StockCount({ onBack }: { onBack(): void }) {
  const t = useT("tessaron.stock");
  const { relativeDay } = useDates();
  const units = useShelfUnits();
  const [counting, setCounting] = useState<{ unitId: string; quantity: Quantity }>();
  const unit = units?.find(({ id }) => id === counting?.unitId);

  function startCounting(unitId: string, packMilli?: number) {
    const soFar = counting?.unitId === unitId ? counting.quantity : undefined;
    setCounting({ unitId, quantity: packMilli ? oneMorePack(soFar, packMilli) : (soFar ?? { typed: "" }) });
  }

  const onHand = ({ onHandMilli, unit }: StockUnitView) =>
    onHandMilli === null ? t("not_counted") : quantityText(onHandMilli, unit);

  return (
    <Page>
      <PageHeader title={t("count")} onBack={onBack} />
      {units ? (
        <StockList
          rows={units}
          describe={(each) => [onHand(each), each.location].filter(Boolean).join(" · ")}
          trailing={({ countedAt }) =>
            relativeDay(countedAt) === "today" && (
              <Badge tone="ok" icon={Check}>
                {t("counted_today")}
              </Badge>
            )
          }
          onPick={({ id }) => startCounting(id)}
          scanner={
            <Slot
              of={slots.stockScanner}
              purpose="count"
              stockUnitIds={units.map(({ id }) => id)}
              onFound={({ stockUnitId, packMilli }) => startCounting(stockUnitId, packMilli)}
            />
          }
        />
      ) : (
        <LoadingState />
      )}
      {unit && counting && (
        <CountSheet
          unit={unit}
          quantity={counting.quantity}
          onChange={(quantity) => setCounting({ ...counting, quantity })}
          onClose={() => setCounting(undefined)}
        />
      )}
    </Page>
  );
}

interface CountSheetProps {
  unit: StockUnitView;
  quantity: Quantity;
  onChange(quantity: Quantity): void;
  onClose(): void;
}

function CountSheet({ unit, quantity, onChange, onClose }: CountSheetProps) {
  const t = useT("tessaron.stock");
  const { run, running } = useSingleFlight();
  const qtyMilli = milliOf(quantity);

  async function book() {
    if (qtyMilli === undefined) return;
    if (await submitWithApproval("inventory.count", { lines: [{ stockUnitId: unit.id, qtyMilli }] }))
      onClose();
  }

  return (
    <Sheet
      side="bottom"
      title={unit.name}
      description={t("count_hint")}
      onClose={onClose}
      footer={
        <Button
          size="xl"
          disabled={qtyMilli === undefined}
          busy={running !== undefined}
          onClick={() => run("book", book)}
        >
          {t("save_count")}
        </Button>
      }
    >
      <QuantityPad value={quantity} onChange={onChange} unit={unit.unit} packMilli={unit.packMilli} />
    </Sheet>
  );
}
