import { Boxes, ClipboardList, MoreHorizontal, PackagePlus, Plus, Truck } from "lucide-react";
import { useMemo, useState } from "react";
import { useNavigate } from "react-router";
import { useCatalog } from "@/domain/catalog/published";
import { useDates } from "@/domain/dates";
import { quantityText } from "@/domain/measures";
import { stockUnitPath } from "@/domain/paths";
import { useCan } from "@/domain/session";
import { useSetting } from "@/domain/settings";
import { availableMilli, reorderNeed, stockQuery } from "@/domain/stock";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { useShutNotice } from "@/parts/shut-notice";
import {
  Badge,
  Button,
  Chip,
  cn,
  EmptyState,
  ErrorState,
  LoadingState,
  Menu,
  MenuItem,
  Page,
  PageBody,
  PageHeader,
  PageToolbar,
  SearchField,
  Select,
  useIsNarrow,
  VirtualList,
} from "@/ui";
import { productsUsing, useBrandedName, useBrandName, useNamedUnits } from "./named";
import { ReceiveDialog } from "./receive-dialog";
import { locationsOn } from "./settings";
import { printCountSheet } from "./sheets";
import {
  CUTS,
  type Cut,
  cutCounts,
  expiresSoon,
  type Grouping,
  groupRows,
  isInCut,
  matchesSearch,
  type NamedUnit,
} from "./shelf";
import { StocktakeDialog } from "./stocktake-dialog";
import { TrackDialog } from "./track-dialog";

/** The shelf list, or why it is not shown. */
export function InventoryScreen() {
  const t = useT("tessaron.inventory");
  const shut = useShutNotice("inventory.read", "inventory", Boxes, t("no_access"), t("module_off"));
  return shut ?? <Shelf />;
}

type Open = "receive" | "stocktake" | "track";

function Shelf() {
  const t = useT("tessaron.inventory");
  const mayWrite = useCan("inventory.write");
  const dates = useDates();
  const stock = useNative(stockQuery, { keepPrevious: true });
  const rows = useNamedUnits(stock.data);
  const [open, setOpen] = useState<Open>();
  const brandedName = useBrandedName();
  const today = dates.wallClock(Date.now()).date;

  const live = rows?.filter(({ unit }) => unit.archivedAt === null) ?? [];
  const actions = mayWrite && (
    <>
      <Menu
        trigger={
          <Button variant="outline" icon={MoreHorizontal}>
            {t("more")}
          </Button>
        }
      >
        <MenuItem icon={Plus} onSelect={() => setOpen("track")}>
          {t("track_something")}
        </MenuItem>
        <MenuItem icon={ClipboardList} onSelect={() => void printCountSheet(live, brandedName)}>
          {t("count_sheet")}
        </MenuItem>
      </Menu>
      <Button
        variant="outline"
        icon={ClipboardList}
        disabled={live.length === 0}
        onClick={() => setOpen("stocktake")}
      >
        {t("stocktake")}
      </Button>
      <Button icon={Truck} onClick={() => setOpen("receive")}>
        {t("receive")}
      </Button>
    </>
  );

  let body: React.ReactNode;
  if (!rows && stock.error) body = <ErrorState title={t("load_failed")} onRetry={() => stock.refetch()} />;
  else if (!rows) body = <LoadingState />;
  else if (rows.length === 0)
    body = (
      <EmptyState
        icon={Boxes}
        description={t("nothing_tracked_hint")}
        action={
          mayWrite && (
            <Button icon={PackagePlus} onClick={() => setOpen("track")}>
              {t("track")}
            </Button>
          )
        }
      />
    );
  else body = <ShelfList rows={rows} today={today} />;

  return (
    <Page>
      <PageHeader title={t("title")} actions={actions} />
      {body}
      {open === "receive" && rows && <ReceiveDialog rows={rows} onClose={() => setOpen(undefined)} />}
      {open === "stocktake" && rows && <StocktakeDialog rows={rows} onClose={() => setOpen(undefined)} />}
      {open === "track" && rows && <TrackDialog rows={rows} onClose={() => setOpen(undefined)} />}
    </Page>
  );
}

function ShelfList({ rows, today }: { rows: NamedUnit[]; today: string }) {
  const t = useT("tessaron.inventory");
  const locations = useSetting(locationsOn);
  const narrow = useIsNarrow();
  const [cut, setCut] = useState<Cut>("all");
  const [query, setQuery] = useState("");
  const [grouping, setGrouping] = useState<Grouping>("none");
  const counts = useMemo(
    () =>
      cutCounts(
        rows.map(({ unit }) => unit),
        today,
      ),
    [rows, today],
  );
  const catalog = useCatalog().data;
  const uses = useMemo(() => productsUsing(catalog), [catalog]);
  const shownGrouping = grouping === "location" && !locations ? "none" : grouping;

  const items = useMemo(() => {
    const found = rows
      .filter((row) => isInCut(row.unit, cut, today) && matchesSearch(row, query, locations))
      .sort((a, b) => a.name.localeCompare(b.name));
    return groupRows(found, shownGrouping).flatMap(({ name, rows: grouped }) => [
      ...(shownGrouping === "none"
        ? []
        : [{ heading: name ?? t(shownGrouping === "section" ? "not_in_catalog" : "no_location") }]),
      ...grouped,
    ]);
  }, [rows, cut, query, locations, shownGrouping, today, t]);

  return (
    <>
      <PageToolbar>
        <SearchField
          className="w-64 narrow:w-full"
          value={query}
          onChange={setQuery}
          placeholder={t("search")}
        />

        <Select
          aria-label={t("grouping")}
          className="w-52 narrow:w-auto narrow:min-w-fit narrow:flex-1"
          value={shownGrouping}
          onChange={setGrouping}
          options={[
            { value: "none", label: t("group_none") },
            { value: "section", label: t("group_section") },
            ...(locations ? [{ value: "location" as const, label: t("group_location") }] : []),
          ]}
        />
        {narrow ? (
          <Select
            aria-label={t("cuts")}
            className="min-w-fit flex-1"
            value={cut}
            onChange={setCut}
            options={CUTS.map((each) => ({ value: each, label: `${t(`cut_${each}`)} · ${counts[each]}` }))}
          />
        ) : (
          <fieldset aria-label={t("cuts")} className="flex flex-wrap gap-1.5">
            {CUTS.map((each) => (
              <Chip key={each} selected={cut === each} count={counts[each]} onClick={() => setCut(each)}>
                {t(`cut_${each}`)}
              </Chip>
            ))}
          </fieldset>
        )}
      </PageToolbar>
      <PageBody fill className="gap-2">
        <div
          aria-hidden
          className="grid shrink-0 grid-cols-[1fr_8rem_6rem_7rem] gap-3 px-4 font-semibold text-caption text-fg-muted uppercase narrow:hidden"
        >
          <span>{t("column_name")}</span>
          <span className="text-end">{t("on_hand")}</span>
          <span className="text-end">{t("reserved")}</span>
          <span className="text-end">{t("available")}</span>
        </div>
        {items.length === 0 ? (
          <EmptyState icon={Boxes} title={t("none_in_cut")} />
        ) : (
          <VirtualList
            className="min-h-0 flex-1 rounded-xl border bg-surface"
            items={items}
            restartOn={`${cut}/${query}/${shownGrouping}`}
            itemKey={(item) => ("heading" in item ? `group:${item.heading}` : item.unit.id)}
            renderItem={(item) =>
              "heading" in item ? (
                <h2 className="bg-fg/4 px-4 py-2 font-semibold text-caption text-fg-muted">{item.heading}</h2>
              ) : (
                <ShelfRow
                  row={item}
                  today={today}
                  locations={locations}
                  products={uses.get(item.unit.id) ?? 0}
                />
              )
            }
          />
        )}
      </PageBody>
    </>
  );
}

/** A phone's name column is too narrow for a whole suggestion on one line: it wraps there, inside the row. */
const WRAPPING = "narrow:h-auto narrow:min-h-6 narrow:whitespace-normal narrow:rounded-lg narrow:py-0.5";

function ShelfRow({
  row,
  today,
  locations,
  products,
}: {
  row: NamedUnit;
  today: string;
  locations: boolean;
  /** How many products take it as a component. */
  products: number;
}) {
  const t = useT("tessaron.inventory");
  const navigate = useNavigate();
  const dates = useDates();
  const { unit } = row;
  const brand = useBrandName(unit.brand);
  const available = availableMilli(unit);
  const need = unit.archivedAt === null ? reorderNeed(unit) : undefined;
  const soon = expiresSoon(unit.nextExpiry, today);
  const quantity = (milli: number) => quantityText(milli, unit.unit);

  const facts = [
    unit.catalogItemId && t("product_mark"),
    products > 0 && t("in_products", { count: products }),
    brand,
    locations ? unit.location : undefined,
    unit.archivedAt && t("archived_since", { date: dates.date(unit.archivedAt) }),
  ].filter(Boolean);
  const suggestion =
    need &&
    (need.suggestMilli === undefined
      ? t("at_reorder_point")
      : need.packs
        ? t("order_packs", {
            qty: quantity(need.suggestMilli),
            count: need.packs,
            size: quantity(unit.packMilli ?? 0),
          })
        : t("order_to_par", { qty: quantity(need.suggestMilli) }));

  return (
    <button
      type="button"
      onClick={() => navigate(stockUnitPath(unit.id))}
      className="grid w-full grid-cols-[1fr_8rem_6rem_7rem] items-center gap-3 border-b px-4 py-2.5 text-start hover:bg-fg/4 narrow:grid-cols-[1fr_auto]"
    >
      <span className="min-w-0">
        <span className="block truncate font-semibold">{row.name}</span>
        <span className="flex flex-wrap items-center gap-x-2 gap-y-1 text-caption text-fg-muted">
          {facts.join(" · ")}
          {suggestion && (
            <Badge tone="warn" className={WRAPPING}>
              {suggestion}
            </Badge>
          )}
          {unit.nextExpiry && (
            <Badge tone={soon ? "danger" : "neutral"} className={WRAPPING}>
              {t("best_before", { date: dates.calendarDate(unit.nextExpiry) })}
            </Badge>
          )}
        </span>
      </span>
      <span className="text-end tabular-nums narrow:hidden">
        {unit.mode === "expanded" ? (
          t("made_to_order")
        ) : unit.onHandMilli === null ? (
          <span className="text-fg-muted">{t("not_counted")}</span>
        ) : (
          quantity(unit.onHandMilli)
        )}
      </span>
      <span className="text-end tabular-nums narrow:hidden">
        {unit.reservedMilli ? quantity(unit.reservedMilli) : "—"}
      </span>
      <span
        className={cn(
          "text-end font-semibold tabular-nums",
          available !== undefined && available <= 0 && "text-status-danger-fg",
        )}
      >
        <span className={cn((available === undefined || unit.mode === "expanded") && "narrow:hidden")}>
          {available === undefined || unit.mode === "expanded" ? "—" : quantity(available)}
        </span>
        {/* A phone has no columns: say what the one figure is, or why there is none. */}
        <span className="hidden font-normal text-caption text-fg-muted narrow:block">
          {unit.mode === "expanded"
            ? t("made_to_order")
            : available === undefined
              ? t("not_counted")
              : t("available")}
        </span>
      </span>
    </button>
  );
}
