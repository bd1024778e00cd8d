import { formatBytes } from "@/domain/byte-sizes";
import { useDates } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { regionTagOf, useLanguage, useT } from "@/i18n";
import type { DatabaseStats } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Card, Detail, Details, Disclosure, ErrorState, LoadingState, StatTile } from "@/ui";
import { statsQuery } from "./queries";

export function Figures() {
  const { data: stats, error, refetch } = useNative(statsQuery);
  if (!stats) return error ? <ErrorState message={failureText(error)} onRetry={refetch} /> : <LoadingState />;
  return (
    <div className="flex flex-col gap-2">
      <Headlines stats={stats} />
      <Particulars stats={stats} />
    </div>
  );
}

function Headlines({ stats: { size, counts, since, ageBasis, lastEventAt } }: { stats: DatabaseStats }) {
  const t = useT("tessaron.data");
  const language = useLanguage();
  const dates = useDates();
  return (
    <div className="grid grid-cols-3 gap-2 narrow:grid-cols-1">
      <StatTile
        label={t("on_disk")}
        value={formatBytes(size.totalBytes, language)}
        hint={t("reclaimable", { size: formatBytes(size.reclaimableBytes, language) })}
      />
      <StatTile
        label={t("counts.orders")}
        value={counts.orders.toLocaleString(regionTagOf(language))}
        hint={t("open_now", { count: counts.openOrders })}
      />
      <StatTile
        label={t(`age.${ageBasis}`)}
        value={since ? dates.date(since) : "—"}
        hint={lastEventAt && t("last_activity", { time: dates.dateTime(lastEventAt) })}
      />
    </div>
  );
}

function Particulars({ stats }: { stats: DatabaseStats }) {
  const t = useT("tessaron.data");
  const language = useLanguage();
  const { calendarDate } = useDates();
  const { firstBusinessDate: first, lastBusinessDate: last } = stats;
  const bytes = (count: number) => formatBytes(count, language);
  return (
    <Disclosure label={t("particulars")}>
      <div className="grid grid-cols-2 gap-2 text-caption narrow:grid-cols-1">
        <Card>
          <Details>
            <Detail label={t("file")}>{stats.dbFile}</Detail>
            <Detail label={t("file_size")}>{bytes(stats.size.dbBytes)}</Detail>
            <Detail label={t("journal_size")}>{bytes(stats.size.walBytes)}</Detail>
            <Detail label={t("business_dates")}>
              {first && last ? `${calendarDate(first)} – ${calendarDate(last)}` : "—"}
            </Detail>
            <Detail label={t("epoch")}>{stats.epoch}</Detail>
            <Detail label={t("migrated_by")}>{stats.schemaAppVersion ?? "—"}</Detail>
          </Details>
        </Card>
        <Card className="row-span-2">
          <Details>
            {Object.entries(stats.counts).map(([name, count]) => (
              <Detail key={name} label={t(`counts.${name}`)}>
                {count.toLocaleString(regionTagOf(language))}
              </Detail>
            ))}
          </Details>
        </Card>
        <Card>
          <Details>
            {Object.entries(stats.content).map(([tier, count]) => (
              <Detail key={tier} label={t(`content.${tier}`)}>
                {bytes(count)}
              </Detail>
            ))}
          </Details>
          <p className="text-fg-subtle">{t("content_note")}</p>
        </Card>
      </div>
    </Disclosure>
  );
}
