// A stock unit's figures, its lots and the words for each row of its ledger: the unit page and the catalog's Stock
// tab draw them alike.

import { useDates } from "@/domain/dates";
import { plainQuantity, quantityText } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { useCan } from "@/domain/session";
import { availableMilli, lotsOf } from "@/domain/stock";
import { useT } from "@/i18n";
import type { StockMovementView, StockSaleView, StockUnitView } from "@/native/bindings.gen";
import { Card, Detail, Details, ListRow, Section, StatTile, useIsNarrow } from "@/ui";

const DASH = "—";

/** A row of a unit's ledger: one movement, or what was sold on one day. */
export type MovementOrSale =
  | { kind: "movement"; movement: StockMovementView }
  | { kind: "sale"; sale: Pick<StockSaleView, "soldMilli" | "orderCount"> };

/** On hand, reserved and available, or that it is made to order. */
export function StockNumbers({ unit }: { unit: StockUnitView }) {
  const t = useT("tessaron.inventory");
  const narrow = useIsNarrow();
  if (unit.mode === "expanded")
    return (
      <Card>
        <p className="font-bold text-title">{t("made_to_order")}</p>
        <p className="text-fg-muted">{t("made_to_order_hint")}</p>
      </Card>
    );
  const available = availableMilli(unit);
  const figure = (milli: number | undefined) => (milli === undefined ? DASH : quantityText(milli, unit.unit));
  const short = available !== undefined && available <= 0;
  if (narrow)
    return (
      <Card>
        <Details>
          <Detail label={t("on_hand")}>
            {unit.onHandMilli === null ? t("not_counted") : figure(unit.onHandMilli)}
          </Detail>
          <Detail label={t("reserved")}>{unit.reservedMilli ? figure(unit.reservedMilli) : DASH}</Detail>
          <Detail label={t("available")} total tone={short ? "danger" : undefined}>
            {figure(available)}
          </Detail>
        </Details>
      </Card>
    );
  return (
    <div className="grid grid-cols-3 gap-2">
      <StatTile
        label={t("on_hand")}
        value={figure(unit.onHandMilli ?? undefined)}
        hint={unit.onHandMilli === null && t("not_counted")}
      />
      <StatTile label={t("reserved")} value={unit.reservedMilli ? figure(unit.reservedMilli) : DASH} />
      <StatTile label={t("available")} value={figure(available)} tone={short ? "danger" : "neutral"} />
    </div>
  );
}

/** The deliveries still on the shelf, and what may be left of each. */
export function StockLots({ unit, movements }: { unit: StockUnitView; movements: StockMovementView[] }) {
  const t = useT("tessaron.inventory");
  const dates = useDates();
  const lots = lotsOf(movements, unit.onHandMilli);
  if (!lots.some(({ movement: { lot, expiresAt } }) => lot || expiresAt)) return null;
  return (
    <Section title={t("lots")} description={t("lots_hint")}>
      <Card className="gap-0 p-0">
        {lots.map(({ movement, receivedMilli, leftMilli }) => (
          <ListRow
            key={movement.id}
            title={movement.lot ?? dates.date(movement.createdAt)}
            description={[
              movement.lot && dates.date(movement.createdAt),
              movement.expiresAt && t("best_before", { date: dates.calendarDate(movement.expiresAt) }),
            ]
              .filter(Boolean)
              .join(" · ")}
            trailing={
              <span className="whitespace-nowrap tabular-nums">
                {leftMilli === undefined ? DASH : `~${plainQuantity(leftMilli)}`} /{" "}
                {quantityText(receivedMilli, unit.unit)}
              </span>
            }
          />
        ))}
      </Card>
    </Section>
  );
}

/** The title and the facts of a ledger row, in the words of the unit page. */
export function useMovementText(unit: StockUnitView, nameOf: (id: string) => string) {
  const t = useT("tessaron.inventory");
  const money = useMoney();
  const seesCosts = useCan("catalog.cost");
  const quantity = (milli: number | null) => quantityText(milli ?? 0, unit.unit);
  return (row: MovementOrSale): { title: string; facts: string[] } => {
    if (row.kind === "sale")
      return {
        title: t("ledger_sold", { qty: quantity(row.sale.soldMilli), count: row.sale.orderCount }),
        facts: [],
      };
    const m = row.movement;
    const reference = m.reference ?? "";
    const of = reference ? "_of" : "";
    let title: string;
    const facts: (string | false | null | undefined)[] = [];
    switch (m.kind) {
      case "receive":
        title = t(`ledger_received${of}`, { reference });
        if (m.packMilli && m.deltaMilli)
          facts.push(t("ledger_packs", { count: m.deltaMilli / m.packMilli, size: quantity(m.packMilli) }));
        if (seesCosts && m.unitCostMinor !== null) facts.push(t("each", { cost: money(m.unitCostMinor) }));
        break;
      case "reverse":
        title = t(`ledger_reversed${of}`, { reference });
        break;
      case "count":
        title = t(m.deltaMilli === null ? "ledger_first_count" : "ledger_count", {
          counted: quantity(m.countedMilli),
        });
        if (m.heldMilli) facts.push(t("ledger_held", { held: quantity(m.heldMilli) }));
        break;
      case "adjust":
        title = t(`reason_${m.reason ?? "other"}`);
        break;
      case "made":
        title = t("ledger_made");
        break;
      case "unmade":
        title = t("ledger_unmade");
        break;
      case "made_into":
        title = t("ledger_made_into", { name: nameOf(reference) });
        break;
      case "unmade_into":
        title = t("ledger_unmade_into", { name: nameOf(reference) });
        break;
      case "void":
        title = t(`ledger_void${of}`, { reference });
        break;
      case "return":
        title = t(`ledger_return${of}`, { reference: reference.replace(/^#/, "") });
        break;
      default:
        title = m.kind;
    }
    if (m.kind !== "reverse" || m.note) facts.push(m.kind === "void" ? undefined : m.note);
    facts.push(m.lot);
    return { title, facts: facts.filter((fact): fact is string => Boolean(fact)) };
  };
}
