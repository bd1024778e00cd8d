// The cards of a stock unit's page: its facts, cost, holders, details and sellers.

import { useState } from "react";
import { useNavigate } from "react-router";
import { useLocalized } from "@/domain/catalog/languages";
import { useCatalog } from "@/domain/catalog/published";
import { useDates } from "@/domain/dates";
import { tableLabel } from "@/domain/floor";
import { channelName } from "@/domain/labels";
import { quantityText, unitSymbol } from "@/domain/measures";
import { useModule } from "@/domain/modules";
import { useMoney } from "@/domain/money";
import { catalogItemPath, stockUnitPath } from "@/domain/paths";
import { useCan } from "@/domain/session";
import { useSetting } from "@/domain/settings";
import { availableMilli, costMinorOf } from "@/domain/stock";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import type { StockReservationView, StockUnitView } from "@/native/bindings.gen";
import { MoneyInput } from "@/parts/amount-inputs";
import {
  Button,
  Card,
  Detail,
  Details,
  Field,
  ListRow,
  Modal,
  Section,
  SubmitActions,
  useSingleFlight,
} from "@/ui";
import { paceOf } from "./ledger";
import { locationsOn } from "./settings";
import type { Selling, Use } from "./sold-as";
import type { UnitData } from "./unit-data";
import { DetailsDialog } from "./unit-details";

const DASH = "—";

export function FactsCard({ unit, data }: { unit: StockUnitView; data: UnitData }) {
  const t = useT("tessaron.inventory");
  const dates = useDates();
  const money = useMoney();
  const localized = useLocalized();
  const catalog = useCatalog().data;
  const seesCosts = useCan("catalog.cost");
  const quantity = (milli: number) => quantityText(milli, unit.unit);
  const entry = unit.brand && unit.catalogItemId ? catalog?.find(unit.brand, unit.catalogItemId) : undefined;
  const item = entry?.item;
  const lastDelivery = data.movements.find(({ kind, reversed }) => kind === "receive" && !reversed);
  const pace = data.businessDate ? paceOf(data.sales, data.businessDate, availableMilli(unit)) : undefined;

  let paceText = DASH;
  if (pace && pace.soldMilli === 0) paceText = t("pace_nothing");
  else if (pace && pace.perDayMilli === 0) paceText = t("pace_total", { qty: quantity(pace.soldMilli) });
  else if (pace)
    paceText = [
      t("pace_daily", { qty: quantity(pace.perDayMilli) }),
      pace.coverDays !== undefined && t("pace_cover", { count: pace.coverDays }),
    ]
      .filter(Boolean)
      .join(" · ");

  const barcode = item?.barcodes?.map((code) => (typeof code === "string" ? code : code.code)).join(", ");
  return (
    <Section title={t("facts")}>
      <Card>
        <Details>
          {unit.mode !== "expanded" && (
            <Detail label={t("last_counted")}>
              {unit.countedAt ? dates.dateTime(unit.countedAt) : t("never_counted")}
            </Detail>
          )}
          <Detail label={t("pace")}>{paceText}</Detail>
          {lastDelivery && (
            <Detail label={t("last_delivery")}>
              {[
                dates.date(lastDelivery.createdAt),
                quantity(lastDelivery.deltaMilli ?? 0),
                seesCosts &&
                  lastDelivery.unitCostMinor !== null &&
                  t("each", { cost: money(lastDelivery.unitCostMinor) }),
                lastDelivery.reference,
              ]
                .filter(Boolean)
                .join(" · ")}
            </Detail>
          )}
          {barcode && <Detail label={t("barcode")}>{barcode}</Detail>}
          {item?.netWeightGrams !== undefined && (
            <Detail label={t("net_weight")}>{`${item.netWeightGrams} g`}</Detail>
          )}
          {item?.grossWeightGrams !== undefined && (
            <Detail label={t("gross_weight")}>{`${item.grossWeightGrams} g`}</Detail>
          )}
          {item?.volumeMl !== undefined && <Detail label={t("volume")}>{`${item.volumeMl} ml`}</Detail>}
          {item && (
            <Detail label={t("in_catalog")}>
              {t("sells_at", { price: money(item.priceMinor), name: localized(item.name) })}
            </Detail>
          )}
          {unit.nextExpiry && (
            <Detail label={t("next_best_before")}>{dates.calendarDate(unit.nextExpiry)}</Detail>
          )}
        </Details>
      </Card>
    </Section>
  );
}

export function CostCard({ unit }: { unit: StockUnitView }) {
  const t = useT("tessaron.inventory");
  const money = useMoney();
  const costing = useModule("costing");
  const maySee = useCan("catalog.cost");
  const mayType = useCan("costing.write");
  const mayWrite = useCan("inventory.write");
  const [typing, setTyping] = useState(false);
  if (!costing || !maySee) return null;
  const sources = { typed: "cost_typed", made: "cost_made", receive: "cost_received" } as const;
  const source = unit.costSource === null ? undefined : sources[unit.costSource];
  return (
    <Section
      title={t("unit_cost_title")}
      actions={
        mayType &&
        mayWrite &&
        unit.archivedAt === null && (
          <Button variant="outline" size="sm" onClick={() => setTyping(true)}>
            {t("set_cost")}
          </Button>
        )
      }
    >
      <Card>
        {unit.costMilli === null ? (
          <p className="text-fg-muted">{t("no_cost")}</p>
        ) : (
          <p>
            <span className="font-bold text-title tabular-nums">{money(costMinorOf(unit.costMilli))}</span>{" "}
            <span className="text-fg-muted">
              {t("per_measure", { measure: unitSymbol(unit.unit) })}
              {source && ` · ${t(source)}`}
            </span>
          </p>
        )}
      </Card>
      {typing && <CostDialog unit={unit} onClose={() => setTyping(false)} />}
    </Section>
  );
}

function CostDialog({ unit, onClose }: { unit: StockUnitView; onClose(): void }) {
  const t = useT("tessaron.inventory");
  const [cost, setCost] = useState<number | undefined>(
    unit.costMilli === null ? undefined : costMinorOf(unit.costMilli),
  );
  const { run, running } = useSingleFlight();
  const ready = cost !== undefined && cost >= 0;
  async function save() {
    if (cost === undefined) return;
    if (await submitWithApproval("costing.set_unit_cost", { stockUnitId: unit.id, unitCostMinor: cost }))
      onClose();
  }
  return (
    <Modal
      size="sm"
      title={t("set_cost_title")}
      onClose={onClose}
      onSubmit={() => ready && run("save", save)}
      footer={
        <SubmitActions label={t("save")} onCancel={onClose} busy={running !== undefined} disabled={!ready} />
      }
    >
      <Field label={t("per_measure_cost", { measure: unitSymbol(unit.unit) })} hint={t("set_cost_hint")}>
        <MoneyInput autoFocus min={0} value={cost} onChange={setCost} />
      </Field>
    </Modal>
  );
}

export function orderLabel({
  orderNumber,
  orderNumberSuffix,
  displayCode,
  orderId,
}: StockReservationView): string {
  if (orderNumber !== null) return `#${orderNumber}${orderNumberSuffix ? `-${orderNumberSuffix}` : ""}`;
  return displayCode ? `#${displayCode}` : `#${orderId.slice(0, 8)}`;
}

export function ReservedCard({
  unit,
  reservations,
}: {
  unit: StockUnitView;
  reservations: StockReservationView[];
}) {
  const t = useT("tessaron.inventory");
  const dates = useDates();
  const navigate = useNavigate();
  const mayOpen = useCan("order.write");
  if (unit.reservedMilli <= 0) return null;
  return (
    <Section title={t("reserved_by")}>
      {reservations.length === 0 ? (
        <p className="text-caption text-fg-muted">{t("reserved_stale")}</p>
      ) : (
        <Card className="gap-0 p-0">
          {reservations.map((held) => (
            <ListRow
              key={held.orderId}
              title={orderLabel(held)}
              description={[
                held.tableId ? tableLabel(held.tableId) : channelName(held.orderType),
                dates.time(held.openedAt),
              ].join(" · ")}
              trailing={<span className="tabular-nums">{quantityText(held.heldMilli, unit.unit)}</span>}
              onPress={
                mayOpen ? () => navigate(`/orders?order=${encodeURIComponent(held.orderId)}`) : undefined
              }
            />
          ))}
        </Card>
      )}
    </Section>
  );
}

export function DetailsCard({ unit }: { unit: StockUnitView }) {
  const t = useT("tessaron.inventory");
  const locations = useSetting(locationsOn);
  const mayWrite = useCan("inventory.write");
  const [editing, setEditing] = useState(false);
  const quantity = (milli: number | null) => (milli === null ? DASH : quantityText(milli, unit.unit));
  return (
    <Section
      title={t("details")}
      actions={
        mayWrite &&
        unit.archivedAt === null && (
          <Button variant="outline" size="sm" onClick={() => setEditing(true)}>
            {t("edit_details")}
          </Button>
        )
      }
    >
      <Card>
        <Details>
          <Detail label={t("measure")}>{unit.unit ? unitSymbol(unit.unit) : t("no_measure")}</Detail>
          {locations && <Detail label={t("location")}>{unit.location ?? t("not_placed")}</Detail>}
          <Detail label={t("pack")}>
            {unit.packMilli === null
              ? DASH
              : [quantity(unit.packMilli), unit.packCode].filter(Boolean).join(" · ")}
          </Detail>
          <Detail label={t("reorder_at")}>{quantity(unit.reorderMilli)}</Detail>
          <Detail label={t("order_up_to")}>{quantity(unit.parMilli)}</Detail>
        </Details>
      </Card>
      {editing && <DetailsDialog unit={unit} onClose={() => setEditing(false)} />}
    </Section>
  );
}

export function SoldAsCard({
  unit,
  sellers,
  takers,
  nameOf,
}: {
  unit: StockUnitView;
  sellers: Selling[];
  takers: Use[];
  nameOf(id: string): string;
}) {
  const t = useT("tessaron.inventory");
  const navigate = useNavigate();
  const localized = useLocalized();
  const mayEdit = useCan("catalog.write");
  if (sellers.length === 0 && takers.length === 0) return null;
  const quantity = (milli: number) => quantityText(milli, unit.unit);
  return (
    <Section title={t("sold_as")}>
      <Card className="gap-0 p-0">
        {sellers.map((selling, index) => {
          const { brand, item } = selling.entry;
          const how =
            selling.as === "itself"
              ? t("sold_itself")
              : selling.as === "component"
                ? t("sold_per_sale", { qty: quantity(selling.perMilli) })
                : t("sold_with_option", {
                    qty: quantity(selling.perMilli),
                    option: localized(selling.option),
                  });
          return (
            <ListRow
              // biome-ignore lint/suspicious/noArrayIndexKey: an item may sell the unit in more than one way
              key={`${brand}:${item.id}:${index}`}
              title={localized(item.name)}
              description={how}
              onPress={mayEdit ? () => navigate(catalogItemPath(brand, item.id)) : undefined}
            />
          );
        })}
        {takers.map(({ unit: made, perMilli }) => (
          <ListRow
            key={`recipe:${made.id}`}
            title={nameOf(made.id)}
            description={t("goes_into", {
              qty: quantity(perMilli),
              batch: made.yieldMilli === null ? DASH : quantityText(made.yieldMilli, made.unit),
            })}
            onPress={() => navigate(stockUnitPath(made.id))}
          />
        ))}
      </Card>
    </Section>
  );
}
