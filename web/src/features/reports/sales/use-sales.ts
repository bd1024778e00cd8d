import { allSections } from "@/domain/catalog/document";
import { useLocalized } from "@/domain/catalog/languages";
import { useCatalog } from "@/domain/catalog/published";
import { customerGroups } from "@/domain/customer-groups";
import { daypartName } from "@/domain/labels";
import { useSetting } from "@/domain/settings";
import { useLanguage, useT } from "@/i18n";
import type { ReportItemRow } from "@/native/bindings.gen";
import type { Option } from "@/ui";
import { distinct, groupBy } from "../figures";
import { choiceOf, type FilterOptions, useSourceOptions } from "../parts/filters";
import { itemKey, NO_GROUP, type SaleRow } from "./items";

/** The catalog's sections as it stands today. */
function useSections() {
  const catalog = useCatalog().data;
  const localized = useLocalized();
  const language = useLanguage();
  const sections = allSections(catalog?.brands.flatMap((brand) => brand.sections) ?? []);
  const options = groupBy(sections, ({ id }) => id)
    .map(([id, [{ title }]]) => ({ value: id, label: localized(title) || id }))
    .sort((first, second) => first.label.localeCompare(second.label, language));
  const ofItem = new Map(
    catalog?.entries.map(({ brand, item, section }) => [itemKey(brand, item.id), section.id]),
  );
  return { options: options.length < 2 ? [] : options, ofItem };
}

/** The venue's customer groups in its own order, and last "No group". */
export function useGroups(): Option[] {
  const t = useT("tessaron.reports.sales");
  const { groups } = useSetting(customerGroups);
  return [
    ...groups.map(({ id, name }) => ({ value: id, label: name })),
    { value: NO_GROUP, label: t("no_group") },
  ];
}

/** Files the report's rows under today's groups and sections, and says what they can be filtered by. */
export function useSales(reported: readonly ReportItemRow[]): { rows: SaleRow[]; options: FilterOptions } {
  const sections = useSections();
  const groups = useGroups();
  const rows = reported.map((row) => ({
    ...row,
    group: groups.find(({ value }) => value === row.customerGroupId)?.value ?? NO_GROUP,
    section: sections.ofItem.get(itemKey(row.brand, row.catalogItemId)),
  }));
  const options = {
    ...useSourceOptions(rows),
    daypart: choiceOf(distinct(rows.map((row) => row.daypart)), daypartName),
    group: groups.length > 1 ? groups.filter(({ value }) => rows.some((row) => row.group === value)) : [],
    section: sections.options,
  };
  return { rows, options };
}
