// Where a tracked product's count stands, and how it got there: the unit page's own figures, lots and rows.

import { useDates } from "@/domain/dates";
import { quantityText } from "@/domain/measures";
import { unbroken } from "@/domain/money-format";
import { useStockUnitName } from "@/domain/stock";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type StockMovementView, type StockUnitView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { StockLots, StockNumbers, useMovementText } from "@/parts/stock-figures";
import { cn, FormSection, ListRow } from "@/ui";

const RECENT_MOVEMENTS = 5;

function MovementRow({
  movement,
  unit,
  nameOf,
}: {
  movement: StockMovementView;
  unit: StockUnitView;
  nameOf(id: string): string;
}) {
  const dates = useDates();
  const { title, facts } = useMovementText(unit, nameOf)({ kind: "movement", movement });
  const { deltaMilli } = movement;
  return (
    <ListRow
      className={cn(movement.reversed && "line-through")}
      title={title}
      description={[dates.dateTime(movement.createdAt), ...facts].join(" · ")}
      trailing={
        deltaMilli !== null && (
          <span className="whitespace-nowrap tabular-nums">
            {unbroken(`${deltaMilli > 0 ? "+" : ""}${quantityText(deltaMilli, unit.unit)}`)}
          </span>
        )
      }
    />
  );
}

/** `units`: every stock unit, to name the one that a batch was made of. */
export function StockFigures({ unit, units }: { unit: StockUnitView; units: StockUnitView[] }) {
  const t = useT("tessaron.catalog.stock");
  const unitName = useStockUnitName();
  const { data: movements = [] } = useNative({
    key: ["stock", "movements", unit.id],
    read: () => unwrap(commands.inventoryMovements({ stockUnitId: unit.id })),
    reloadOn: ["inventory.", "item.voided", "return."],
  });
  const nameOf = (id: string) => {
    const named = units.find((each) => each.id === id);
    return named ? unitName(named) : id;
  };
  return (
    <>
      <StockNumbers unit={unit} />
      <StockLots unit={unit} movements={movements} />
      {movements.length > 0 && (
        <FormSection description={t("recent_title")}>
          {movements.slice(0, RECENT_MOVEMENTS).map((movement) => (
            <MovementRow key={movement.id} movement={movement} unit={unit} nameOf={nameOf} />
          ))}
        </FormSection>
      )}
    </>
  );
}
