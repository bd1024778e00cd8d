import { useState } from "react";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { PageToolbar, SearchField } from "@/ui";
import { distinct } from "../figures";
import { FilterSelects, type Filters, stillOffered } from "../parts/filters";
import { RangePicker } from "../parts/pickers";
import { CardGrid, ReportBody } from "../parts/report-card";
import { type TabProps, useRange, useReport } from "../use-report";
import { DaypartRevenue, GroupRevenue } from "./breakdowns";
import { ItemDialog } from "./item-dialog";
import { ItemList } from "./item-list";
import { type Item, passes } from "./items";
import { useSales } from "./use-sales";

export function SalesTab({ today }: TabProps) {
  const t = useT("tessaron.reports.sales");
  const [range, setRange] = useRange(today);
  const [chosen, setChosen] = useState<Filters>({});
  const [search, setSearch] = useState("");
  const [opened, setOpened] = useState<Item>();
  const report = useReport([range.from, range.to], () =>
    unwrap(commands.reportItemSales({ from: range.from, to: range.to })),
  );
  const { rows, options } = useSales(report.data ?? []);
  const configuredChannels = useSetting(venue.channels);

  const channelOrder =
    configuredChannels.length > 0 ? configuredChannels : distinct(rows.map((row) => row.channel));
  const filters = stillOffered(chosen, options);
  const { brand, channel, platform, daypart } = filters;
  const rowsPassing = (some: Filters) => rows.filter((row) => passes(row, some, search));

  return (
    <>
      <PageToolbar>
        <RangePicker today={today} range={range} onChange={setRange} />
        <FilterSelects options={options} filters={filters} onChange={setChosen} />
        <SearchField
          className="min-w-44 max-w-72 flex-1"
          placeholder={t("search")}
          value={search}
          onChange={setSearch}
        />
      </PageToolbar>
      <ReportBody report={report}>
        {() => (
          <>
            <CardGrid>
              <DaypartRevenue rows={rowsPassing({ brand, channel, platform })} />
              <GroupRevenue rows={rowsPassing({ brand, channel, platform, daypart })} />
            </CardGrid>
            <ItemList
              rows={rowsPassing(filters)}
              channelOrder={channelOrder}
              showsBrands={Boolean(options.brand?.length)}
              bySection={Boolean(filters.section)}
              onOpen={setOpened}
            />
          </>
        )}
      </ReportBody>
      {opened && (
        <ItemDialog
          item={opened}
          range={range}
          channelOrder={channelOrder}
          onClose={() => setOpened(undefined)}
        />
      )}
    </>
  );
}
