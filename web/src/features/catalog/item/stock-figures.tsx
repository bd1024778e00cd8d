// Where a tracked product's count stands, and how it got there.

import { useDates } from "@/domain/dates";
import { plainQuantity, quantityText } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { useCan } from "@/domain/session";
import { availableMilli } from "@/domain/stock";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type StockMovementView, type StockUnitView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Banner, cn, FormSection, ListRow, StatTile } from "@/ui";

const RECENT_MOVEMENTS = 5;

interface HistoryProps {
  unit: StockUnitView;
  /** Newest first. */
  movements: StockMovementView[];
}

function Numbers({ counted }: { counted: StockUnitView }) {
  const t = useT("tessaron.catalog.stock");
  const { mode, unit, onHandMilli, reservedMilli } = counted;
  if (mode === "expanded") return <Banner title={t("made_to_order")}>{t("made_to_order_hint")}</Banner>;

  const figure = (milli: number | null | undefined) =>
    typeof milli === "number" ? quantityText(milli, unit) : "—";
  return (
    <div className="grid gap-2 @lg:grid-cols-3">
      <StatTile
        label={t("on_hand")}
        value={figure(onHandMilli)}
        hint={onHandMilli === null && t("not_counted")}
      />
      <StatTile label={t("reserved")} value={figure(reservedMilli || null)} />
      <StatTile label={t("available")} value={figure(availableMilli(counted))} />
    </div>
  );
}

/** The deliveries, oldest first, with what is left of each if the oldest sells first. */
function lotsOf({ unit, movements }: HistoryProps) {
  let unplacedMilli = Math.max(0, unit.onHandMilli ?? 0);
  return movements
    .filter(({ kind, reversed }) => kind === "receive" && !reversed)
    .map((receipt) => {
      const leftMilli = Math.min(receipt.deltaMilli ?? 0, unplacedMilli);
      unplacedMilli -= leftMilli;
      return { ...receipt, leftMilli };
    })
    .reverse();
}

function Lots(history: HistoryProps) {
  const t = useT("tessaron.catalog.stock");
  const dates = useDates();
  const { unit, onHandMilli } = history.unit;
  const lots = lotsOf(history);
  if (!lots.some(({ lot, expiresAt }) => lot || expiresAt)) return null;

  return (
    <FormSection title={t("lots_title")} description={t("lots_hint")}>
      {lots.map(({ id, lot, expiresAt, createdAt, deltaMilli, leftMilli }) => (
        <ListRow
          key={id}
          title={lot ?? dates.date(createdAt)}
          description={expiresAt && t("best_before", { date: dates.calendarDate(expiresAt) })}
          trailing={
            <span className="tabular-nums">
              {onHandMilli === null ? "—" : `~${plainQuantity(leftMilli)}`} /{" "}
              {quantityText(deltaMilli ?? 0, unit)}
            </span>
          }
        />
      ))}
    </FormSection>
  );
}

function MovementRow({ movement, unit }: { movement: StockMovementView; unit: string | null }) {
  const t = useT("tessaron.catalog.stock");
  const dates = useDates();
  const money = useMoney();
  const seesCost = useCan("catalog.cost");
  const { kind, deltaMilli, countedMilli, heldMilli, packMilli, unitCostMinor, reference } = movement;
  const quantity = (milli: number | null) => quantityText(milli ?? 0, unit);

  function title() {
    if (kind === "adjust") return t(`reason_${movement.reason}`);
    if (kind === "count")
      return t(deltaMilli === null ? "act_first_count" : "act_count", { counted: quantity(countedMilli) });
    return t(`act_${kind}`, { reference, context: reference ? "of" : undefined });
  }
  const facts = [
    dates.dateTime(movement.createdAt),
    packMilli && deltaMilli && t("act_packs", { count: deltaMilli / packMilli, size: quantity(packMilli) }),
    // What stock cost is for those who may see costs, as everywhere else.
    seesCost && unitCostMinor !== null && t("act_each", { cost: money(unitCostMinor) }),
    heldMilli && t("act_held", { held: quantity(heldMilli) }),
    movement.lot,
    movement.note,
  ];

  return (
    <ListRow
      className={cn(movement.reversed && "line-through")}
      title={title()}
      description={facts.filter(Boolean).join(" · ")}
      trailing={
        deltaMilli !== null && (
          <span className="whitespace-nowrap tabular-nums">{`${deltaMilli > 0 ? "+" : ""}${quantity(deltaMilli)}`}</span>
        )
      }
    />
  );
}

export function StockFigures({ unit }: { unit: StockUnitView }) {
  const t = useT("tessaron.catalog.stock");
  const { data: movements = [] } = useNative({
    key: ["stock", "movements", unit.id],
    read: () => unwrap(commands.inventoryMovements({ stockUnitId: unit.id })),
    reloadOn: ["inventory.", "item.voided", "return."],
  });
  return (
    <>
      <Numbers counted={unit} />
      <Lots unit={unit} movements={movements} />
      {movements.length > 0 && (
        <FormSection description={t("recent_title")}>
          {movements.slice(0, RECENT_MOVEMENTS).map((movement) => (
            <MovementRow key={movement.id} movement={movement} unit={unit.unit} />
          ))}
        </FormSection>
      )}
    </>
  );
}
