import { platformLabel } from "@/domain/external-order/platform-label";
import { failureText } from "@/domain/failures";
import { asFields, parseJson } from "@/domain/json-readers";
import { useMoney } from "@/domain/money";
import { declaredSetting, saveSettings, storedText, useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { Badge, Button, Card, ListRow, LoadingState, Section } from "@/ui";
import { ErrorBlock } from "../error-block";
import { type Deduction, readDeductions } from "../listing-calls";
import { useWhen } from "../listing-rows";
import { OutcomeBanner, useOutcome } from "./outcome";
import type { ListingPart, ListingView } from "./use-listing";

const reviewedMarks = declaredSetting(venueSettings.intakeAdjustmentsReviewed);

/** The marks by listing key, without those that are not instants. */
export function readMarks(stored: Record<string, unknown>): Record<string, string> {
  return Object.fromEntries(
    Object.entries(stored).filter(
      (entry): entry is [string, string] =>
        typeof entry[1] === "string" && !Number.isNaN(Date.parse(entry[1])),
    ),
  );
}

/** Those received after the mark; all of them without one. */
export function notReviewed(deductions: readonly Deduction[], mark: string | undefined): Deduction[] {
  const markMs = mark === undefined ? Number.NEGATIVE_INFINITY : Date.parse(mark);
  return deductions.filter((deduction) => Date.parse(deduction.receivedAt) > markMs);
}

/** The mark after a review: the newest of the list, never before the old mark. */
export function nextMark(deductions: readonly Deduction[], mark: string | undefined): string | undefined {
  const times = deductions.map((deduction) => deduction.receivedAt);
  if (mark !== undefined) times.push(mark);
  return times.sort((a, b) => Date.parse(a) - Date.parse(b)).at(-1);
}

export function useDeductions(view: ListingView) {
  const read = useNative({
    key: ["intake", "deductions", view.row.key],
    read: () => view.call(readDeductions),
  });
  const mark = readMarks(useSetting(reviewedMarks))[view.row.key];
  const list = read.data?.adjustments ?? [];
  return { read, mark, fresh: notReviewed(list, mark) };
}

interface DeductionsProps extends ListingPart {
  deductions: ReturnType<typeof useDeductions>;
}

function Deductions({ view, deductions }: DeductionsProps) {
  const t = useT("tessaron.intake_settings");
  const money = useMoney();
  const when = useWhen();
  const { outcome, attempt } = useOutcome();
  const name = platformLabel(view.row.platform);
  const { read, mark, fresh } = deductions;

  if (read.isPending) return <LoadingState label={t("asking")} />;
  if (read.error || !read.data) {
    return <ErrorBlock title={t("deductions_unknown")} message={failureText(read.error)} />;
  }
  const list = read.data.adjustments;
  if (list.length === 0) return <p className="text-body">{t("nothing_taken", { platform: name })}</p>;

  const totals = new Map<string, number>();
  for (const deduction of list) {
    const currency = deduction.currency.toUpperCase();
    totals.set(currency, (totals.get(currency) ?? 0) + deduction.amountMinor);
  }

  const markReviewed = () =>
    attempt(async () => {
      const stored = asFields(parseJson(storedText(reviewedMarks)));
      const next = nextMark(list, mark);
      await saveSettings([reviewedMarks.key, JSON.stringify({ ...readMarks(stored), [view.row.key]: next })]);
    });

  return (
    <div className="flex flex-col gap-3">
      {[...totals].map(([currency, sum]) => (
        <p key={currency} className="font-semibold text-title tabular-nums">
          {t("net_of", { count: list.length })}: {money(sum, { currency })}
        </p>
      ))}
      <Card className="gap-0 p-0">
        {list.map((deduction) => {
          const isNew = fresh.includes(deduction);
          return (
            <ListRow
              key={deduction.id}
              title={
                <span className="flex items-center gap-2">
                  {deduction.description || deduction.id}
                  {isNew && <Badge tone="warn">{t("new")}</Badge>}
                </span>
              }
              description={[
                when(deduction.at ?? deduction.receivedAt),
                t("order_ref", {
                  order: deduction.orderId
                    ? (deduction.orderExternalId ?? deduction.orderId)
                    : t("not_on_terminal"),
                }),
                ...(deduction.reasons ?? []).map((reason) => reason.description ?? reason.key ?? ""),
              ]
                .filter(Boolean)
                .join(" · ")}
              trailing={
                <span className="tabular-nums">
                  {money(deduction.amountMinor, { currency: deduction.currency.toUpperCase() })}
                </span>
              }
            />
          );
        })}
      </Card>
      {fresh.length > 0 && (
        <Button variant="outline" className="self-start" onClick={() => void markReviewed()}>
          {t("mark_reviewed", { count: fresh.length })}
        </Button>
      )}
      <OutcomeBanner outcome={outcome} done={t("marked_reviewed")} failedTitle={t("mark_failed")} />
      <p className="text-caption text-fg-muted">
        {t("deductions_caption", { platform: name, when: when(read.data.asOf ?? new Date().toISOString()) })}
      </p>
    </div>
  );
}

/** "What {{platform}} has taken back": the platform's deductions after orders, as the bridge recorded them. */
export function DeductionsTab({ view, deductions }: DeductionsProps) {
  const t = useT("tessaron.intake_settings");
  return (
    <Section title={t("taken_back", { platform: platformLabel(view.row.platform) })}>
      <Deductions view={view} deductions={deductions} />
    </Section>
  );
}
