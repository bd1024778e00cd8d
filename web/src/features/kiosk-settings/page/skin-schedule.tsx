import { Eye } from "lucide-react";
import { useState } from "react";
import { useBusinessDate } from "@/domain/business-date";
import { minuteOf, timeOf, weekdayName } from "@/domain/calendar";
import { useDates } from "@/domain/dates";
import { showFailure } from "@/domain/failures";
import {
  installedSkinList,
  nextSkinChange,
  parseWornHash,
  ruleBroken,
  type SkinRule,
  saveKioskSkinSchedule,
  skinSchedule,
} from "@/domain/kiosk-skin";
import { toggled } from "@/domain/lists";
import { useSetting, useStoredText } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { type Translate, useLanguage, useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { RowActions } from "@/parts/row-actions";
import {
  Badge,
  Banner,
  Button,
  Card,
  Checkbox,
  DateField,
  Field,
  Input,
  optionsOf,
  Section,
  Select,
  TimeField,
} from "@/ui";
import { openKioskPreview } from "../preview/open";

const DEFAULT = "default";

interface RuleForm {
  name: string;
  skin: string;
  span: "always" | "once" | "yearly";
  from: string;
  to: string;
  weekdays: number[];
  allDay: boolean;
  start: string;
  end: string;
}

const EMPTY: RuleForm = {
  name: "",
  skin: DEFAULT,
  span: "always",
  from: "",
  to: "",
  weekdays: [],
  allDay: true,
  start: "",
  end: "",
};

/** The rule a form describes, or the key of what is missing from it. */
export function ruleOf(form: RuleForm): SkinRule | string {
  if (!form.name.trim()) return "rule_no_name";
  let from: string | null = null;
  let to: string | null = null;
  if (form.span !== "always") {
    const day = (date: string) => (form.span === "yearly" ? date.slice(5) : date);
    if (!form.from || !form.to) return "rule_no_dates";
    from = day(form.from);
    to = day(form.to);
    if (form.span === "once" && from > to) return "rule_dates_order";
  }
  let hours: SkinRule["hours"] = null;
  if (!form.allDay) {
    const start = minuteOf(form.start);
    const end = minuteOf(form.end);
    if (start === undefined || end === undefined || start === end) return "rule_hours";
    hours = { start, end };
  }
  return {
    id: crypto.randomUUID(),
    name: form.name.trim().slice(0, 64),
    skin: form.skin === DEFAULT ? null : form.skin,
    from,
    to,
    weekdays: [...form.weekdays].sort((a, b) => a - b),
    hours,
  };
}

function describe(rule: SkinRule, language: string, t: Translate): string {
  const parts: string[] = [];
  if (rule.from && rule.to)
    parts.push(t(rule.from.length === 5 ? "rule_yearly" : "rule_once", { from: rule.from, to: rule.to }));
  if (rule.weekdays.length > 0)
    parts.push(rule.weekdays.map((day) => weekdayName(day, language, "short")).join(", "));
  if (rule.hours) parts.push(`${timeOf(rule.hours.start)}–${timeOf(rule.hours.end)}`);
  return parts.join(" · ") || t("rule_always");
}

/** The rules that wear other skins on given days and hours, in priority order, and a way to see a moment. */
export function SkinSchedule() {
  const t = useT("tessaron.kiosk_settings");
  const language = useLanguage();
  const { viewOnly } = usePageAccess();
  const rules = useSetting(skinSchedule);
  const skins = useSetting(installedSkinList);
  const everyday = parseWornHash(useStoredText(venueSettings.kioskSkin));
  const businessDate = useBusinessDate();
  const dates = useDates();
  const [form, setForm] = useState<RuleForm>(EMPTY);
  const [problem, setProblem] = useState<string>();
  const [moment, setMoment] = useState({ date: "", time: "12:00" });
  const change = (changes: Partial<RuleForm>) => setForm({ ...form, ...changes });
  const installed = skins.map(({ hash }) => hash);
  const nameOf = (hash: string | null) =>
    hash === null
      ? t("skin_default")
      : (skins.find((skin) => skin.hash === hash)?.manifest.name ?? t("skin_gone"));
  const save = (next: SkinRule[]) => saveKioskSkinSchedule(next).catch((error) => showFailure(error));
  const add = () => {
    const rule = ruleOf(form);
    if (typeof rule === "string") return setProblem(rule);
    setProblem(undefined);
    setForm(EMPTY);
    void save([...rules, rule]);
  };
  const now = new Date();
  const next =
    businessDate &&
    nextSkinChange(rules, everyday, installed, {
      date: businessDate,
      weekday: (new Date(`${businessDate}T12:00:00Z`).getUTCDay() + 6) % 7,
      minute: dates.wallClock(now).minute,
    });
  const tryMoment = () =>
    void openKioskPreview({
      at: `${moment.date || businessDate || now.toISOString().slice(0, 10)}T${moment.time || "12:00"}`,
    });
  const skinOptions = [
    { value: DEFAULT, label: t("skin_default") },
    ...skins.map(({ hash, manifest }) => ({ value: hash, label: manifest.name })),
  ];
  return (
    <Section title={t("schedule")} description={t("schedule_hint")}>
      <div className="flex flex-col gap-3">
        {rules.length === 0 && <p className="text-fg-muted">{t("schedule_empty")}</p>}
        {rules.map((rule, index) => (
          <Card key={rule.id} className="flex-row flex-wrap items-center gap-3 p-3" data-rule={rule.name}>
            <div className="flex min-w-0 flex-1 flex-col">
              <div className="flex items-center gap-2">
                <span className="truncate font-semibold">{rule.name}</span>
                {ruleBroken(rule, installed) && <Badge tone="warn">{t("rule_broken")}</Badge>}
              </div>
              <span className="text-caption text-fg-muted">
                {nameOf(rule.skin)} · {describe(rule, language, t)}
              </span>
            </div>
            {!viewOnly && (
              <RowActions
                className="gap-1"
                rows={rules}
                index={index}
                onChange={(changed) => void save(changed)}
                labels={{ up: t("rule_up"), down: t("rule_down"), remove: t("rule_remove") }}
              />
            )}
          </Card>
        ))}
        {next && (
          <p className="text-caption text-fg-muted">
            {t("schedule_next", {
              name: nameOf(next.skin ?? null),
              date: next.at.date,
              time: timeOf(next.at.minute),
            })}
          </p>
        )}
        {!viewOnly && (
          <Card className="flex flex-col gap-3 p-3">
            <div className="grid gap-3 sm:grid-cols-2">
              <Field label={t("rule_name")}>
                <Input value={form.name} limit={64} onValueChange={(name) => change({ name })} />
              </Field>
              <Field label={t("rule_skin")}>
                <Select options={skinOptions} value={form.skin} onChange={(skin) => change({ skin })} />
              </Field>
              <Field label={t("rule_span")}>
                <Select
                  options={optionsOf(["always", "once", "yearly"] as const, (span) => t(`rule_span_${span}`))}
                  value={form.span}
                  onChange={(span) => change({ span })}
                />
              </Field>
              {form.span !== "always" && (
                <div className="flex gap-2">
                  <Field label={t("rule_from")}>
                    <DateField value={form.from} onChange={(from) => change({ from })} />
                  </Field>
                  <Field label={t("rule_to")}>
                    <DateField value={form.to} onChange={(to) => change({ to })} />
                  </Field>
                </div>
              )}
            </div>
            <div className="flex flex-wrap gap-3">
              {[0, 1, 2, 3, 4, 5, 6].map((day) => (
                <Checkbox
                  key={day}
                  label={weekdayName(day, language, "short")}
                  checked={form.weekdays.includes(day)}
                  onChange={(ticked) => change({ weekdays: toggled(form.weekdays, day, ticked) })}
                />
              ))}
            </div>
            <div className="flex flex-wrap items-end gap-3">
              <Checkbox
                label={t("rule_all_day")}
                checked={form.allDay}
                onChange={(allDay) => change({ allDay })}
              />
              {!form.allDay && (
                <>
                  <Field label={t("rule_start")}>
                    <TimeField className="w-28" value={form.start} onChange={(start) => change({ start })} />
                  </Field>
                  <Field label={t("rule_end")}>
                    <TimeField className="w-28" value={form.end} onChange={(end) => change({ end })} />
                  </Field>
                </>
              )}
            </div>
            {problem && <Banner tone="danger">{t(problem)}</Banner>}
            <div>
              <Button variant="outline" onClick={add}>
                {t("rule_add")}
              </Button>
            </div>
          </Card>
        )}
        <div className="flex flex-wrap items-end gap-3">
          <Field label={t("moment_date")}>
            <DateField value={moment.date} onChange={(date) => setMoment({ ...moment, date })} />
          </Field>
          <Field label={t("moment_time")}>
            <TimeField
              className="w-28"
              value={moment.time}
              onChange={(time) => setMoment({ ...moment, time })}
            />
          </Field>
          <Button variant="outline" icon={Eye} onClick={tryMoment}>
            {t("moment_try")}
          </Button>
        </div>
      </div>
    </Section>
  );
}
