// The filters that Sales and Trends share.

import { channelName, platformName } from "@/domain/labels";
import { useT } from "@/i18n";
import type { Option } from "@/ui";
import { distinct } from "../figures";
import { useBrandName } from "../formats";
import { FilterSelect } from "./pickers";

/** Among the platforms, the orders that came through none. */
const OWN_ORDERS = "(own)";

export type Dimension = "brand" | "channel" | "platform" | "daypart" | "group" | "section";
export type Filters = Partial<Record<Dimension, string>>;
export type FilterOptions = Partial<Record<Dimension, Option[]>>;

interface Sourced {
  brand: string;
  channel: string;
  platform: string | null;
}

export function passesSource(row: Sourced, { brand, channel, platform }: Filters): boolean {
  return (
    (!brand || row.brand === brand) &&
    (!channel || row.channel === channel) &&
    (!platform || (row.platform ?? OWN_ORDERS) === platform)
  );
}

/** None when there is nothing to choose between. */
export function choiceOf(ids: readonly string[], nameOf: (id: string) => string): Option[] {
  return ids.length < 2 ? [] : ids.map((value) => ({ value, label: nameOf(value) }));
}

export function useSourceOptions(rows: readonly Sourced[]): FilterOptions {
  const t = useT("tessaron.reports.sales");
  const brandName = useBrandName();
  const platforms = distinct(rows.map((row) => row.platform))
    .map((value) => ({ value, label: platformName(value) }))
    .sort((first, second) => first.label.localeCompare(second.label));
  if (platforms.length > 0 && rows.some((row) => row.platform === null)) {
    platforms.push({ value: OWN_ORDERS, label: t("no_platform") });
  }
  return {
    brand: choiceOf(distinct(rows.map((row) => row.brand)), brandName),
    channel: choiceOf(distinct(rows.map((row) => row.channel)), channelName),
    platform: platforms,
  };
}

/** Drops a choice that the range no longer offers: it would hide rows with no control left to undo it. */
export function stillOffered(chosen: Filters, options: FilterOptions): Filters {
  return Object.fromEntries(
    Object.entries(chosen).filter(([dimension, value]) =>
      options[dimension as Dimension]?.some((option) => option.value === value),
    ),
  );
}

interface FilterSelectsProps {
  options: FilterOptions;
  filters: Filters;
  onChange: (filters: Filters) => void;
}

export function FilterSelects({ options, filters, onChange }: FilterSelectsProps) {
  const t = useT("tessaron.reports");
  return Object.entries(options)
    .filter(([, choices]) => choices.length > 0)
    .map(([dimension, choices]) => (
      <FilterSelect
        key={dimension}
        label={t(`choose.${dimension}`)}
        all={t(`sales.all_${dimension}s`)}
        options={choices}
        value={filters[dimension as Dimension]}
        onChange={(value) => onChange({ ...filters, [dimension]: value })}
      />
    ));
}
