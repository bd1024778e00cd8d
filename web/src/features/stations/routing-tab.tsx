import { ChevronLeft, ChevronRight, Trash2 } from "lucide-react";
import { useState } from "react";
import { withMember } from "@/base/sets";
import { useLocalized } from "@/domain/catalog/languages";
import { type CatalogEntry, useCatalog } from "@/domain/catalog/published";
import { usePageAccess } from "@/domain/settings-page";
import { routeOf, stationName } from "@/domain/stations";
import { useT } from "@/i18n";
import {
  AddButton,
  Button,
  Card,
  Checkbox,
  IconButton,
  Input,
  LoadingState,
  SearchField,
  Section,
  Select,
  Table,
  TableCell,
  TableHead,
  TableRow,
} from "@/ui";
import { assignItems, listEdits, RULE_KINDS, type RuleKind, ruleMatch } from "./form";
import type { TabProps } from "./stations-page";

const PAGE_SIZE = 50;
const INHERIT = "";
const RULE_TEXTS: Record<RuleKind, string> = {
  catalogItemId: "rule_item",
  sectionId: "rule_section",
  brand: "rule_brand",
};

export function RoutingTab(props: TabProps) {
  const t = useT("tessaron.stations");
  return (
    <div className="flex flex-col gap-5">
      <p className="text-fg-muted">{t("routing_description")}</p>
      <ItemTable {...props} />
      <Rules {...props} />
    </div>
  );
}

function useStationOptions({ form }: Pick<TabProps, "form">) {
  const t = useT("tessaron.stations");
  const stations = form.stations.filter(({ id }) => id.trim());
  return [
    { value: INHERIT, label: t("routing_inherit") },
    ...stations.map(({ id }) => ({ value: id, label: stationName(form.stations, id) })),
  ];
}

function ItemTable({ form, patch }: TabProps) {
  const t = useT("tessaron.stations");
  const localized = useLocalized();
  const { viewOnly } = usePageAccess();
  const catalog = useCatalog();
  const [query, setQuery] = useState("");
  const [page, setPage] = useState(0);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [destination, setDestination] = useState(INHERIT);
  const options = useStationOptions({ form });
  if (!catalog.data) return <LoadingState />;

  const needle = query.trim().toLowerCase();
  const words = (entry: CatalogEntry) =>
    [localized(entry.item.name), entry.item.id, localized(entry.section.title), entry.brand]
      .join(" ")
      .toLowerCase();
  const found = catalog.data.entries.filter((entry) => !needle || words(entry).includes(needle));
  const pages = Math.max(1, Math.ceil(found.length / PAGE_SIZE));
  const shown = Math.min(page, pages - 1);
  const rows = found.slice(shown * PAGE_SIZE, (shown + 1) * PAGE_SIZE);
  const choosable = rows.filter((entry) => !entry.item.packagingClass).map((entry) => entry.item.id);

  const assign = (itemIds: string[], stationId: string) =>
    patch({ routing: assignItems(form.routing, itemIds, stationId === INHERIT ? undefined : stationId) });
  const toggle = (itemId: string, on: boolean) => setSelected((before) => withMember(before, itemId, on));

  return (
    <Section title={t("tab_routing")}>
      <div className="flex flex-wrap items-center gap-2">
        <SearchField
          className="w-80"
          placeholder={t("routing_search")}
          value={query}
          onChange={(text) => {
            setQuery(text);
            setPage(0);
          }}
        />
        <span className="flex-1" />
        <Select
          aria-label={t("routing_destination")}
          className="w-52"
          disabled={viewOnly}
          options={options}
          value={destination}
          onChange={setDestination}
        />
        <Button
          variant="outline"
          disabled={viewOnly || selected.size === 0}
          onClick={() => {
            assign([...selected], destination);
            setSelected(new Set());
          }}
        >
          {t("routing_bulk", { count: selected.size })}
        </Button>
      </div>
      <Card className="overflow-x-auto">
        <Table>
          <thead>
            <TableRow>
              <TableHead className="w-10">
                <Checkbox
                  aria-label={t("routing_select_page")}
                  disabled={viewOnly || choosable.length === 0}
                  checked={choosable.length > 0 && choosable.every((id) => selected.has(id))}
                  onChange={(on) => {
                    for (const id of choosable) toggle(id, on);
                  }}
                />
              </TableHead>
              <TableHead>{t("routing_item")}</TableHead>
              <TableHead>{t("routing_station")}</TableHead>
              <TableHead>{t("routing_destination")}</TableHead>
            </TableRow>
          </thead>
          <tbody>
            {rows.map((entry) => (
              <ItemRow
                key={`${entry.brand}:${entry.item.id}`}
                entry={entry}
                form={form}
                options={options}
                selected={selected.has(entry.item.id)}
                onSelect={(on) => toggle(entry.item.id, on)}
                onAssign={(stationId) => assign([entry.item.id], stationId)}
              />
            ))}
          </tbody>
        </Table>
      </Card>
      <div className="flex items-center justify-end gap-2 text-caption text-fg-muted">
        {t("routing_count", { count: found.length, page: shown + 1, pages })}
        <IconButton
          icon={ChevronLeft}
          label={t("routing_previous")}
          disabled={shown === 0}
          onClick={() => setPage(shown - 1)}
        />
        <IconButton
          icon={ChevronRight}
          label={t("routing_next")}
          disabled={shown >= pages - 1}
          onClick={() => setPage(shown + 1)}
        />
      </div>
    </Section>
  );
}

interface ItemRowProps {
  entry: CatalogEntry;
  form: TabProps["form"];
  options: { value: string; label: string }[];
  selected: boolean;
  onSelect(on: boolean): void;
  onAssign(stationId: string): void;
}

function ItemRow({ entry, form, options, selected, onSelect, onAssign }: ItemRowProps) {
  const t = useT("tessaron.stations");
  const localized = useLocalized();
  const { viewOnly } = usePageAccess();
  const route = routeOf(entry, form.stations, form.routing);
  const name = localized(entry.item.name);
  const own = form.routing.findLast(({ match }) => match.catalogItemId === entry.item.id);
  return (
    <TableRow>
      <TableCell>
        <Checkbox
          aria-label={t("pick", { name })}
          disabled={viewOnly || !route}
          checked={selected}
          onChange={onSelect}
        />
      </TableCell>
      <TableCell>
        <span className="block font-semibold">{name}</span>
        <span className="text-caption text-fg-muted">
          {localized(entry.section.title)} · {entry.brand}
        </span>
      </TableCell>
      <TableCell>
        {route ? (
          <>
            <span className="block">{stationName(form.stations, route.stationId)}</span>
            <span className="text-caption text-fg-muted">{t(`routing_source_${route.source}`)}</span>
          </>
        ) : (
          <>
            <span className="block">{t("routing_none")}</span>
            <span className="text-caption text-fg-muted">{t("routing_source_none")}</span>
          </>
        )}
      </TableCell>
      <TableCell>
        {route && (
          <Select
            aria-label={`${t("routing_destination")} · ${name}`}
            className="w-48"
            disabled={viewOnly}
            options={options}
            value={own?.stationId ?? INHERIT}
            onChange={onAssign}
          />
        )}
      </TableCell>
    </TableRow>
  );
}

function Rules({ form, patch }: TabProps) {
  const t = useT("tessaron.stations");
  const { viewOnly } = usePageAccess();
  const stations = form.stations.filter(({ id }) => id.trim());
  const stationOptions = stations.map(({ id }) => ({ value: id, label: stationName(form.stations, id) }));
  const { change, remove, add } = listEdits(form, patch, "routing");
  return (
    <Section title={t("routing_rules")}>
      <div className="flex flex-col gap-2">
        {form.routing.map((rule, index) => {
          const { kind, value } = ruleMatch(rule);
          return (
            // biome-ignore lint/suspicious/noArrayIndexKey: the rules are edited in place and kept in order
            <Card key={index} className="flex flex-wrap items-center gap-2 p-3">
              <Select
                aria-label={t("rule_kind")}
                className="w-40"
                disabled={viewOnly}
                options={RULE_KINDS.map((each) => ({ value: each, label: t(RULE_TEXTS[each]) }))}
                value={kind}
                onChange={(next) => change(index, { ...rule, match: { [next]: value } })}
              />
              <Input
                aria-label={t("rule_value")}
                className="w-56 flex-1 font-mono"
                disabled={viewOnly}
                value={value}
                onValueChange={(text) => change(index, { ...rule, match: { [kind]: text } })}
              />
              <Select
                aria-label={t("pick_station")}
                className="w-48"
                disabled={viewOnly}
                options={stationOptions}
                value={rule.stationId || null}
                onChange={(stationId) => change(index, { ...rule, stationId })}
              />
              <IconButton
                icon={Trash2}
                label={t("remove_rule")}
                disabled={viewOnly}
                onClick={() => remove(index)}
              />
            </Card>
          );
        })}
        <AddButton
          className="self-start"
          disabled={viewOnly}
          onClick={() => add({ match: { sectionId: "" }, stationId: stations[0]?.id ?? "" })}
        >
          {t("add_rule")}
        </AddButton>
      </div>
    </Section>
  );
}
