import { useState } from "react";
import { channelName } from "@/domain/labels";
import { MILLI } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { useCan } from "@/domain/session";
import { useSetting } from "@/domain/settings";
import { brandColor } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { distinct, inConfiguredOrder, largest, sum } from "../figures";
import { colorAt, joined, slotColor, soldText, useBrandName } from "../formats";
import { BarRow, Legend, Swatch } from "../parts/bars";
import type { Series } from "../parts/charts";
import { Note, Nothing, ReportCard } from "../parts/report-card";
import { type Item, itemsOf, marginOfSales, type SaleRow, salesOf } from "./items";

type Channel = Series & { id: string };

/** A shop sells thousands of items in a month, so the list grows as it is scrolled. */
const BATCH = 100;

function WhenInView({ onSeen }: { onSeen: () => void }) {
  function watch(element: HTMLDivElement) {
    const observer = new IntersectionObserver(
      (entries) => entries.some((entry) => entry.isIntersecting) && onSeen(),
    );
    observer.observe(element);
    return () => observer.disconnect();
  }
  return <div ref={watch} className="h-px" />;
}

function CostOfSales({ rows }: { rows: SaleRow[] }) {
  const t = useT("tessaron.reports.sales");
  const money = useMoney();
  const { costedLines, uncostedLines, costMinor, netMinor, marginMinor, percent } = marginOfSales(rows);
  if (costedLines + uncostedLines === 0) return null;

  const amounts = { cost: money(costMinor), net: money(netMinor), margin: money(marginMinor) };
  return (
    <div className="flex flex-col gap-1 rounded-lg bg-fg/4 p-3">
      <p className="font-semibold text-caption">
        {percent ? t("cost_line", { ...amounts, count: costedLines, pct: percent }) : t("cost_none")}
      </p>
      {uncostedLines > 0 && <Note tone="warn">{t("cost_gaps", { count: uncostedLines })}</Note>}
      <Note>{t("cost_basis")}</Note>
    </div>
  );
}

/** What came back of an item, what was taken off it, and what it earns. */
function ItemRemarks({ item: { rows, measure } }: { item: Item }) {
  const t = useT("tessaron.reports.sales");
  const money = useMoney();
  const seesCosts = useCan("catalog.cost");
  const { costedLines, uncostedLines, percent } = marginOfSales(rows);
  const qtyMilli = sum(rows, "returnedQtyMilli");
  const returned = {
    qty: soldText({ qty: qtyMilli / MILLI, qtyMilli }, measure),
    amount: money(sum(rows, "returnedNetMinor")),
  };
  const discountMinor = sum(rows, "discountMinor");
  const remarks = joined(
    qtyMilli > 0 && t("dish_returned", returned),
    discountMinor > 0 && `−${money(discountMinor)}`,
    seesCosts && percent && t("dish_margin", { pct: percent }),
    seesCosts && costedLines === 0 && uncostedLines > 0 && t("dish_no_cost"),
  );
  return remarks && <span className="me-3 text-xs">{remarks}</span>;
}

function BrandTag({ slug }: { slug: string }) {
  const brandName = useBrandName();
  return (
    <>
      <Swatch color={brandColor(useSetting(venue.brands), slug)} /> {brandName(slug)}
    </>
  );
}

interface ItemBarProps {
  item: Item;
  channels: Channel[];
  showsBrand: boolean;
  whole: number;
}

function ItemBar({ item, channels, showsBrand, whole }: ItemBarProps) {
  const money = useMoney();
  const parts = channels
    .map((channel) => ({ ...channel, ...salesOf(item.rows.filter((row) => row.channel === channel.id)) }))
    .filter(({ qty }) => qty > 0);
  const segments = parts.map((part) => ({
    value: part.grossMinor,
    color: channels.length > 1 ? part.color : slotColor(1),
    hint: joined(part.label, `×${soldText(part, item.measure)}`, money(part.grossMinor)),
  }));
  const split = parts.length > 1 ? ` (${joined(...parts.map((part) => soldText(part, item.measure)))})` : "";
  return (
    <BarRow
      name={item.name}
      aside={showsBrand && <BrandTag slug={item.brand} />}
      remark={
        <>
          <ItemRemarks item={item} />{" "}
          <span className="whitespace-nowrap">
            ×{soldText(salesOf(item.rows), item.measure)}
            {split}
          </span>
        </>
      }
      value={money(item.grossMinor)}
      segments={segments}
      whole={whole}
    />
  );
}

interface ItemListProps {
  rows: SaleRow[];
  channelOrder: readonly string[];
  showsBrands: boolean;
  bySection: boolean;
  onOpen: (item: Item) => void;
}

export function ItemList({ rows, channelOrder, showsBrands, bySection, onOpen }: ItemListProps) {
  const t = useT("tessaron.reports.sales");
  const money = useMoney();
  const seesCosts = useCan("catalog.cost");
  const items = itemsOf(rows, useLanguage());
  const [shownCount, setShownCount] = useState(BATCH);
  const whole = largest(items, "grossMinor");
  const { qty, grossMinor } = salesOf(rows);
  const channels = inConfiguredOrder(distinct(rows.map((row) => row.channel)), channelOrder).map((id) => ({
    id,
    label: channelName(id),
    color: colorAt(channelOrder.indexOf(id)),
  }));

  return (
    <ReportCard
      title={t("dishes", { count: items.length })}
      corner={t("totals", { qty, gross: money(grossMinor) })}
    >
      {bySection && <Note>{t("section_basis")}</Note>}
      {sum(rows, "returnedQtyMilli") > 0 && (
        <Note>{t("returned_line", { amount: money(sum(rows, "returnedNetMinor")) })}</Note>
      )}
      {seesCosts && <CostOfSales rows={rows} />}
      {items.length === 0 && <Nothing>{t("empty")}</Nothing>}
      <ul className="-mx-2">
        {items.slice(0, shownCount).map((item) => (
          <li key={item.key}>
            <button
              type="button"
              title={t("dish_open")}
              className="w-full rounded-lg p-2 text-start -outline-offset-2 hover:bg-fg/4 active:bg-fg/8"
              onClick={() => onOpen(item)}
            >
              <ItemBar item={item} channels={channels} showsBrand={showsBrands} whole={whole} />
            </button>
          </li>
        ))}
      </ul>
      {items.length > shownCount && (
        <WhenInView key={shownCount} onSeen={() => setShownCount(shownCount + BATCH)} />
      )}
      {channels.length > 1 && <Legend entries={channels} />}
    </ReportCard>
  );
}
