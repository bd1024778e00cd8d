import { Plus, Trash2 } from "lucide-react";
import { useMemo, useState } from "react";
import { fieldOf } from "@/domain/binding";
import { addDays, twoDigits, weekdayName, weekOrder } from "@/domain/calendar";
import { platformLabel } from "@/domain/external-order/platform-label";
import { useMoney } from "@/domain/money";
import { useSetting } from "@/domain/settings";
import { useHolidays, venueLocale } from "@/domain/venue/locale";
import { useLanguage, useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type PlatformOrderRow } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { useListings } from "@/services/intake/listing-rows";
import { Button, Chip, confirm, DateField, Field, Input, Modal, Select, toast } from "@/ui";
import { AnalyticsCard, Basis, type RangeRows } from "./cards";
import { measureCampaign, reportedCampaigns } from "./figures";
import { type DeclaredCampaign, declaredCampaigns, rewriteSetting } from "./terms";

function writeCampaigns(change: (current: DeclaredCampaign[]) => DeclaredCampaign[]) {
  return rewriteSetting(declaredCampaigns, change);
}

function OrdersSay({ rows }: RangeRows) {
  const t = useT("tessaron.delivery_analytics");
  const money = useMoney();
  const stated = (minor: number | undefined) => (minor === undefined ? "—" : money(minor));
  return (
    <section className="flex flex-col gap-2">
      <h4 className="font-semibold">{t("orders_say")}</h4>
      {reportedCampaigns(rows).map((entry) => (
        <div key={entry.platform} className="text-caption">
          <p>
            <span className="font-semibold">{platformLabel(entry.platform)}</span>{" "}
            {entry.answered === 0 && entry.unresolved === 0
              ? t("no_campaign_reports")
              : t("carried_campaign", { count: entry.withCampaign, answered: entry.answered })}
          </p>
          {entry.unresolved > 0 && (
            <p className="text-fg-muted">{t("unresolved", { count: entry.unresolved })}</p>
          )}
          {entry.top.length > 0 && (
            <ul className="ms-4 list-disc text-fg-muted">
              {entry.top.map((campaign) => (
                <li key={campaign.name ?? ""}>
                  {campaign.name ?? t("unnamed_campaign")} —{" "}
                  {t("campaign_line", {
                    orders: campaign.orders,
                    discount: stated(campaign.discountMinor),
                    yours: stated(campaign.yoursMinor),
                  })}
                </li>
              ))}
            </ul>
          )}
          {entry.markdownOrders > 0 && (
            <p className="text-fg-muted">
              {t("markdowns", { count: entry.markdownOrders, amount: money(entry.markdownMinor) })}
            </p>
          )}
        </div>
      ))}
      <Basis>{t("orders_say_basis")}</Basis>
    </section>
  );
}

function Measure({
  campaign,
  all,
  rows,
  today,
}: {
  campaign: DeclaredCampaign;
  all: DeclaredCampaign[];
  rows: readonly PlatformOrderRow[];
  today: string;
}) {
  const t = useT("tessaron.delivery_analytics");
  const money = useMoney();
  const { holidays } = useHolidays();
  const holidayDates = useMemo(() => new Set(holidays.map(({ date }) => date)), [holidays]);
  const measure = measureCampaign(campaign, all, rows, today, holidayDates);
  if (measure.campaignDays.length === 0) return <Basis>{t("no_day_yet")}</Basis>;
  if (measure.thin)
    return (
      <Basis>
        {t("thin", { count: measure.campaignDays.length, baseline: measure.baselineDays.length })}
      </Basis>
    );
  const rate = (perDay: number, revenue: number) =>
    t("rate_line", { sales: perDay.toFixed(1), revenue: money(revenue) });
  const sign = (value: number) => (value > 0 ? "+" : value < 0 ? "−" : "±");
  return (
    <div className="flex flex-col gap-1">
      <table className="w-full text-caption">
        <thead>
          <tr className="text-fg-muted">
            <th scope="col" className="text-start font-semibold">
              {t("sales_a_day")}
            </th>
            <th scope="col" className="text-end font-semibold">
              {t("during")}
            </th>
            <th scope="col" className="text-end font-semibold">
              {t("before", { weeks: 4 })}
            </th>
            <th scope="col" />
          </tr>
        </thead>
        <tbody>
          {measure.rates.map((entry) => {
            const change = entry.during.perDay - entry.before.perDay;
            return (
              <tr key={entry.platform} className="border-t">
                <th scope="row" className="py-1 text-start font-normal">
                  {platformLabel(entry.platform)}
                </th>
                <td className="text-end tabular-nums">
                  {rate(entry.during.perDay, entry.during.revenuePerDay)}
                </td>
                <td className="text-end tabular-nums">
                  {rate(entry.before.perDay, entry.before.revenuePerDay)}
                </td>
                <td className="text-end tabular-nums">
                  {sign(change)}
                  {Math.abs(change).toFixed(1)}
                  {entry.changePercent !== undefined &&
                    ` (${sign(entry.changePercent)}${Math.abs(entry.changePercent)}%)`}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      <Basis>
        {t("measure_caption", { count: measure.campaignDays.length, baseline: measure.baselineDays.length })}
      </Basis>
    </div>
  );
}

interface DeclareProps {
  today: string;
  onClose(): void;
}

const HOURS = Array.from({ length: 24 }, (_, hour) => hour);

function DeclareDialog({ today, onClose }: DeclareProps) {
  const t = useT("tessaron.delivery_analytics");
  const language = useLanguage();
  const { weekStart } = useSetting(venueLocale);
  const { rows: listings } = useListings();
  const options = listings.map((row) => ({
    value: row.key,
    label: `${platformLabel(row.platform)} · ${row.name}`,
  }));
  const [draft, setDraft] = useState({
    listingKey: options[0]?.value ?? "",
    description: "",
    from: today,
    to: today,
    weekdays: [] as number[],
    startHour: "",
    endHour: "",
  });
  const patch = (changes: Partial<typeof draft>) => setDraft({ ...draft, ...changes });
  const [tried, setTried] = useState(false);
  const [busy, setBusy] = useState(false);
  const datesBad = draft.to < draft.from;
  const allDay = draft.startHour === "";
  const hoursBad = !allDay && (draft.endHour === "" || Number(draft.endHour) <= Number(draft.startHour));
  const descriptionBad = draft.description.trim() === "";

  async function save() {
    setTried(true);
    if (datesBad || hoursBad || descriptionBad || draft.listingKey === "") return;
    const campaign: DeclaredCampaign = {
      id: crypto.randomUUID(),
      listingKey: draft.listingKey,
      from: draft.from,
      to: draft.to,
      weekdays: [...draft.weekdays].sort((a, b) => a - b),
      ...(!allDay && { startHour: Number(draft.startHour), endHour: Number(draft.endHour) }),
      description: draft.description.trim(),
    };
    setBusy(true);
    try {
      await writeCampaigns((current) => [...current, campaign]);
      onClose();
    } catch {
      toast.error(t("save_failed"));
    } finally {
      setBusy(false);
    }
  }

  return (
    <Modal
      title={t("declare")}
      onClose={onClose}
      onSubmit={() => void save()}
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            {t("cancel")}
          </Button>
          <Button type="submit" busy={busy}>
            {t("save_campaign")}
          </Button>
        </>
      }
    >
      <Field label={t("listing")}>
        <Select options={options} {...fieldOf(draft, patch, "listingKey")} />
      </Field>
      <Field label={t("what_campaign")} error={tried && descriptionBad ? t("required") : undefined}>
        <Input value={draft.description} onValueChange={(description) => patch({ description })} />
      </Field>
      <div className="grid grid-cols-2 gap-4 narrow:grid-cols-1">
        <Field label={t("first_day")}>
          <DateField {...fieldOf(draft, patch, "from")} />
        </Field>
        <Field label={t("last_day")} error={tried && datesBad ? t("last_before_first") : undefined}>
          <DateField {...fieldOf(draft, patch, "to")} />
        </Field>
      </div>
      <Field label={t("weekdays")}>
        <div className="flex flex-wrap gap-2">
          {weekOrder(weekStart).map((day) => {
            const on = draft.weekdays.includes(day);
            return (
              <Chip
                key={day}
                selected={on}
                onClick={() =>
                  patch({
                    weekdays: on ? draft.weekdays.filter((each) => each !== day) : [...draft.weekdays, day],
                  })
                }
              >
                {weekdayName(day, language, "short")}
              </Chip>
            );
          })}
        </div>
      </Field>
      <div className="grid grid-cols-2 gap-4">
        <Field label={t("from_hour")}>
          <Select
            options={[
              { value: "", label: t("all_day") },
              ...HOURS.map((hour) => ({ value: String(hour), label: `${twoDigits(hour)}:00` })),
            ]}
            {...fieldOf(draft, patch, "startHour")}
          />
        </Field>
        {!allDay && (
          <Field label={t("until_hour")} error={tried && hoursBad ? t("end_not_after") : undefined}>
            <Select
              options={HOURS.map((hour) => ({
                value: String(hour + 1),
                label: `${twoDigits(hour + 1)}:00`,
              }))}
              {...fieldOf(draft, patch, "endHour")}
            />
          </Field>
        )}
      </div>
    </Modal>
  );
}

export function CampaignsCard({ rows, today }: RangeRows & { today: string }) {
  const t = useT("tessaron.delivery_analytics");
  const language = useLanguage();
  const campaigns = useSetting(declaredCampaigns);
  const { rows: listings } = useListings();
  const [declaring, setDeclaring] = useState(false);
  const earliest = campaigns.reduce<string | undefined>(
    (first, campaign) => (first === undefined || campaign.from < first ? campaign.from : first),
    undefined,
  );
  const from = earliest && addDays(earliest, -28);
  const history = useNative(
    from && from <= today
      ? {
          key: ["delivery-campaigns", from, today],
          read: () => unwrap(commands.reportPlatformOrders({ from, to: today })),
        }
      : null,
  );
  const nameOf = (key: string) => {
    const row = listings.find((listing) => listing.key === key);
    return row ? `${platformLabel(row.platform)} · ${row.name}` : key;
  };
  const newestFirst = [...campaigns].sort((a, b) => b.from.localeCompare(a.from));

  async function remove(campaign: DeclaredCampaign) {
    const sure = await confirm({ title: t("remove_campaign"), confirmLabel: t("remove"), destructive: true });
    if (!sure) return;
    await writeCampaigns((current) => current.filter((each) => each.id !== campaign.id)).catch(() =>
      toast.error(t("save_failed")),
    );
  }

  return (
    <AnalyticsCard
      title={t("campaigns_title")}
      actions={
        <Button variant="outline" size="sm" icon={Plus} onClick={() => setDeclaring(true)}>
          {t("declare")}
        </Button>
      }
    >
      <OrdersSay rows={rows} />
      <section className="flex flex-col gap-3">
        <h4 className="font-semibold">{t("you_ran")}</h4>
        {newestFirst.length === 0 && <Basis>{t("none_declared")}</Basis>}
        {newestFirst.map((campaign) => (
          <div key={campaign.id} className="flex flex-col gap-1.5 rounded-xl border p-3">
            <div className="flex items-start gap-2">
              <div className="min-w-0 flex-1">
                <p className="font-semibold">{campaign.description}</p>
                <p className="text-caption text-fg-muted">
                  {[
                    nameOf(campaign.listingKey),
                    t("campaign_dates", { from: campaign.from, to: campaign.to }),
                    campaign.weekdays.length === 0
                      ? t("every_day")
                      : campaign.weekdays.map((day) => weekdayName(day, language, "short")).join(", "),
                    campaign.startHour === undefined
                      ? t("all_day")
                      : t("hours", { from: campaign.startHour, to: campaign.endHour }),
                  ].join(" · ")}
                </p>
              </div>
              <Button variant="ghost" size="sm" icon={Trash2} onClick={() => void remove(campaign)}>
                {t("remove")}
              </Button>
            </div>
            {history.data && (
              <Measure campaign={campaign} all={campaigns} rows={history.data} today={today} />
            )}
          </div>
        ))}
        {newestFirst.length > 0 && <Basis>{t("measure_basis")}</Basis>}
      </section>
      {declaring && <DeclareDialog today={today} onClose={() => setDeclaring(false)} />}
    </AnalyticsCard>
  );
}
