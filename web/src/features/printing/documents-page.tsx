// Settings → Documents: what receipts and bills say and when they print, the templates that orders pick, the
// kitchen ticket, the bag slip and the register reports. The six settings are saved together by the save bar.

import { Plus, Trash2 } from "lucide-react";
import { type ReactNode, useState } from "react";
import { asFields, asText, asTexts, type Fields } from "@/domain/documents";
import { DATE_FORMATS, TIME_FORMATS } from "@/domain/print-config";
import { printers } from "@/domain/printers";
import { useSetting } from "@/domain/settings";
import { usePageAccess, usePageTab, useSettingsDraft } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Button, Field, FormRow, FormSection, Input, Select, SwitchRow, Tabs, TextArea } from "@/ui";
import { DOCUMENT_FIELDS } from "./document-fields";
import {
  BagSlipPreview,
  KitchenPreview,
  LanguageWarning,
  LogoChoice,
  MarkWarning,
  PagePreview,
  ReceiptPreview,
  ReportPreview,
  usePageSheet,
} from "./document-preview";
import {
  DOCUMENT_SETTINGS,
  type DocumentDrafts,
  documentProblems,
  firstNumber,
  newProfile,
  PREFIX_LENGTH,
  receiptPrefix,
  withField,
  withoutProfile,
} from "./document-settings";
import { isPagePaper } from "./order-pdfs";
import { PageLayoutSection } from "./page-layout-section";
import { TypedInput } from "./typed-input";

type Patch = (changes: Partial<DocumentDrafts>) => void;
interface TabProps {
  draft: DocumentDrafts;
  patch: Patch;
}

const DEFAULT = "";
const LANGUAGES = [
  { value: "en", label: "English" },
  { value: "ka", label: "ქართული" },
];
const FOLLOW_UI = "ui";
const PLATFORMS: [string, string][] = [
  ["wolt", "Wolt"],
  ["bolt", "Bolt Food"],
  ["glovo", "Glovo"],
  ["deliveroo", "Deliveroo"],
  ["deliveryhero", "Delivery Hero"],
  ["ubereats", "Uber Eats"],
];
const CHANNELS = ["dine_in", "takeaway", "delivery", "bar", "other"];
const ANY = "";

function useFormatOptions(withNone: boolean) {
  const t = useT("tessaron.documents");
  const examples: Record<string, string> = {
    "YYYY-MM-DD": "2026-08-04",
    "DD.MM.YYYY": "04.08.2026",
    "MM/DD/YYYY": "08/04/2026",
  };
  return {
    dates: [
      ...DATE_FORMATS.map((format) => ({ value: format as string, label: examples[format] ?? format })),
      ...(withNone ? [{ value: "none", label: t("no_date") }] : []),
    ],
    times: TIME_FORMATS.map((format) => ({
      value: format as string,
      label: format === "24h" ? "19:42" : "7:42 PM",
    })),
  };
}

/** A document's controls beside its preview, which stays in view while the controls scroll. */
function WithPreview({ children, preview }: { children: ReactNode; preview?: ReactNode }) {
  if (!preview) return <div className="flex max-w-3xl flex-col gap-5">{children}</div>;
  return (
    <div className="grid grid-cols-[minmax(0,1fr)_minmax(0,26rem)] items-start gap-5 narrow:grid-cols-1">
      <div className="flex min-w-0 flex-col gap-5">{children}</div>
      <div className="sticky top-0 max-h-[calc(100dvh-14rem)] overflow-auto">{preview}</div>
    </div>
  );
}

const sameLines = (a: string[], b: string[]) =>
  a.length === b.length && a.every((line, at) => line === b[at]);

/** Lines typed one per row; the empty ones are dropped. */
function LineFields({
  lines,
  rows,
  label,
  onChange,
}: {
  lines: string[];
  rows: number;
  label: string;
  onChange(lines: string[]): void;
}) {
  const { viewOnly } = usePageAccess();
  // The rows keep what was typed where it was typed, blank rows included, so that a line does not jump into
  // the row above while it is written; only the stored lines drop the blank ones.
  const [typed, setTyped] = useState(lines);
  const kept = (rows: string[]) => rows.filter((line) => line.trim());
  let shown = typed;
  if (!sameLines(kept(typed), lines)) {
    // Another template, or the save bar's reset: start again from what is stored.
    shown = lines;
    setTyped(lines);
  }
  return (
    <div className="flex flex-col gap-2">
      {Array.from({ length: Math.max(rows, shown.length) }, (_, index) => (
        <Input
          // biome-ignore lint/suspicious/noArrayIndexKey: the rows are places, not records
          key={index}
          aria-label={`${label} ${index + 1}`}
          disabled={viewOnly}
          value={shown[index] ?? ""}
          onValueChange={(text) => {
            const next = Array.from(
              { length: Math.max(shown.length, index + 1) },
              (_, at) => shown[at] ?? "",
            );
            next[index] = text;
            setTyped(next);
            onChange(kept(next));
          }}
        />
      ))}
    </div>
  );
}

function LanguagePicker({
  fields,
  followUi,
  onChange,
  audience,
}: {
  fields: Fields;
  followUi: boolean;
  onChange(locale: string | undefined): void;
  audience: "receipt" | "kitchen" | "report";
}) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const locale = asText(fields.locale);
  const options = followUi ? [{ value: FOLLOW_UI, label: t("follow_ui_language") }, ...LANGUAGES] : LANGUAGES;
  return (
    <FormRow label={t("language")}>
      <div className="flex flex-col items-end gap-2">
        <Select
          className="w-56"
          disabled={viewOnly}
          value={locale ?? (followUi ? FOLLOW_UI : "en")}
          options={options}
          onChange={(value) =>
            onChange(value === FOLLOW_UI || (!followUi && value === "en") ? undefined : value)
          }
        />
        <LanguageWarning locale={locale} audience={audience} />
      </div>
    </FormRow>
  );
}

function ReceiptTab({ draft, patch }: TabProps) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const brands = useSetting(venue.brands);
  const [selected, setSelected] = useState(DEFAULT);
  const profile = draft.profiles.find(({ id }) => id === selected);
  const template = profile ?? draft.receipt;
  const numbering = asFields(draft.receipt.numbering);
  const isNumbered = numbering.mode === "local";
  const { dates, times } = useFormatOptions(false);

  const changeTemplate = (change: (fields: Fields) => Fields) => {
    if (!profile) return patch({ receipt: change(draft.receipt) });
    patch({ profiles: draft.profiles.map((each) => (each === profile ? change(each) : each)) });
  };
  const setTemplate = (key: string, value: unknown) =>
    changeTemplate((fields) => withField(fields, key, value));
  const setNumbering = (changes: Fields) =>
    patch({ receipt: { ...draft.receipt, numbering: { ...numbering, mode: "local", ...changes } } });

  function addProfile() {
    const created = newProfile(draft);
    patch({ profiles: [...draft.profiles, created] });
    setSelected(String(created.id));
  }

  const onPage = isPagePaper({ page: asText(template.page) });
  const sheet = usePageSheet();
  const hasOffice = useSetting(printers).some(({ transport }) => transport === "document");
  return (
    <WithPreview
      preview={
        onPage ? (
          <PagePreview template={template} />
        ) : (
          <ReceiptPreview template={template} numbering={numbering} />
        )
      }
    >
      <FormSection title={t("when_title")}>
        <SwitchRow
          label={t("auto_close")}
          hint={t("auto_close_hint")}
          disabled={viewOnly}
          checked={draft.receipt.printOnClose !== false}
          onChange={(on) => patch({ receipt: withField(draft.receipt, "printOnClose", on) })}
        />
        <SwitchRow
          label={t("auto_refund")}
          hint={t("auto_refund_hint")}
          disabled={viewOnly}
          checked={draft.receipt.printRefund !== false}
          onChange={(on) => patch({ receipt: withField(draft.receipt, "printRefund", on) })}
        />
      </FormSection>

      <FormSection title={t("numbering_title")}>
        <SwitchRow
          label={t("numbering")}
          hint={t("numbering_hint")}
          disabled={viewOnly}
          checked={isNumbered}
          onChange={(on) =>
            patch({ receipt: { ...draft.receipt, numbering: { ...numbering, mode: on ? "local" : "none" } } })
          }
        />
        {isNumbered && (
          <>
            <FormRow label={t("first_number")} hint={t("first_number_hint")}>
              <TypedInput
                className="w-32"
                disabled={viewOnly}
                inputMode="numeric"
                value={typeof numbering.start === "number" ? numbering.start : 1}
                read={firstNumber}
                onChange={(start) => setNumbering({ start })}
              />
            </FormRow>
            <FormRow label={t("prefix")} hint={t("prefix_hint")}>
              <TypedInput
                className="w-32"
                disabled={viewOnly}
                maxLength={PREFIX_LENGTH}
                value={asText(numbering.prefix) ?? ""}
                read={receiptPrefix}
                onChange={(prefix) => setNumbering({ prefix })}
              />
            </FormRow>
          </>
        )}
      </FormSection>

      <FormSection title={t("templates")} description={t("templates_hint")}>
        <FormRow label={t("template")}>
          <div className="flex flex-wrap justify-end gap-2">
            {[{ id: DEFAULT, name: t("default_template") }, ...draft.profiles].map((each) => (
              <Button
                key={String(each.id)}
                variant={each.id === selected ? "default" : "outline"}
                size="sm"
                aria-pressed={each.id === selected}
                onClick={() => setSelected(String(each.id))}
              >
                {asText(each.name)?.trim() || String(each.id)}
              </Button>
            ))}
            <Button variant="ghost" size="sm" icon={Plus} disabled={viewOnly} onClick={addProfile}>
              {t("add_profile")}
            </Button>
          </div>
        </FormRow>
        {profile && (
          <FormRow label={t("profile_name")} hint={t("profile_name_hint")}>
            <div className="flex gap-2">
              <Input
                className="w-56"
                disabled={viewOnly}
                value={asText(profile.name) ?? ""}
                onValueChange={(name) => setTemplate("name", name)}
              />
              <Button
                variant="ghost"
                icon={Trash2}
                disabled={viewOnly}
                onClick={() => {
                  patch(withoutProfile(draft, String(profile.id)));
                  setSelected(DEFAULT);
                }}
              >
                {t("remove_profile")}
              </Button>
            </div>
          </FormRow>
        )}
        <FormRow
          label={t("paper")}
          hint={
            onPage ? t(hasOffice ? "paper_page_hint" : "paper_page_no_printer_hint") : t("paper_thermal_hint")
          }
        >
          <Select
            className="w-56"
            disabled={viewOnly}
            value={onPage ? "page" : "thermal"}
            options={[
              { value: "thermal", label: t("paper_thermal") },
              { value: "page", label: t("paper_page", { sheet: sheet === "letter" ? "Letter" : "A4" }) },
            ]}
            onChange={(paper) => setTemplate("page", paper === "page" ? "page" : undefined)}
          />
        </FormRow>
        <FormRow label={t("logo")} hint={t("logo_hint")}>
          <LogoChoice fields={template} brands={brands} onChange={(fields) => changeTemplate(() => fields)} />
        </FormRow>
        <Field label={t("header_lines")} hint={t("header_lines_hint")}>
          <LineFields
            label={t("header_lines")}
            rows={3}
            lines={asTexts(template.headerLines)}
            onChange={(lines) => setTemplate("headerLines", lines.length ? lines : undefined)}
          />
        </Field>
        <Field label={t("footer_lines")} hint={t("footer_lines_hint")}>
          <LineFields
            label={t("footer_lines")}
            rows={2}
            lines={asTexts(template.footerLines)}
            onChange={(lines) => setTemplate("footerLines", lines.length ? lines : undefined)}
          />
        </Field>
        <LanguagePicker
          fields={template}
          followUi={false}
          audience="receipt"
          onChange={(locale) => setTemplate("locale", locale)}
        />
        <FormRow label={t("date_format")}>
          <Select
            className="w-56"
            disabled={viewOnly}
            value={asText(template.dateFormat) ?? "YYYY-MM-DD"}
            options={dates}
            onChange={(format) => setTemplate("dateFormat", format)}
          />
        </FormRow>
        <FormRow label={t("time_format")}>
          <Select
            className="w-56"
            disabled={viewOnly}
            value={asText(template.timeFormat) ?? "24h"}
            options={times}
            onChange={(format) => setTemplate("timeFormat", format)}
          />
        </FormRow>
        <CurrencyStyle template={template} onChange={(style) => setTemplate("currencyStyle", style)} />
        <FormRow label={t("pickup_number")} hint={t("pickup_number_hint")}>
          <Select
            className="w-56"
            disabled={viewOnly}
            value={template.pickupNumber === "never" ? "never" : "auto"}
            options={[
              { value: "auto", label: t("pickup_auto") },
              { value: "never", label: t("pickup_never") },
            ]}
            onChange={(choice) => setTemplate("pickupNumber", choice)}
          />
        </FormRow>
        <LegalEntityLine fields={template} onChange={(choice) => setTemplate("legalEntityLine", choice)} />
      </FormSection>

      {onPage && (
        <PageLayoutSection template={template} onChange={(layout) => setTemplate("pageLayout", layout)} />
      )}
      {draft.profiles.length > 0 && <RulesSection draft={draft} patch={patch} />}
    </WithPreview>
  );
}

function CurrencyStyle({ template, onChange }: { template: Fields; onChange(style: string): void }) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const currency = useSetting(venue.currency);
  const style = asText(template.currencyStyle);
  const chosen = style === "code" || style === "symbol" ? style : "none";
  return (
    <FormRow label={t("amounts")} hint={t("amounts_hint")}>
      <div className="flex flex-col items-end gap-2">
        <Select
          className="w-56"
          disabled={viewOnly}
          value={chosen}
          options={[
            { value: "none", label: "12.50" },
            { value: "code", label: `12.50 ${currency}` },
            { value: "symbol", label: t("amount_symbol") },
          ]}
          onChange={onChange}
        />
        {chosen === "symbol" && <MarkWarning />}
      </div>
    </FormRow>
  );
}

function LegalEntityLine({
  fields,
  onChange,
  absentIsAuto,
}: {
  fields: Fields;
  onChange(choice: string | undefined): void;
  absentIsAuto?: boolean;
}) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  return (
    <FormRow label={t("legal_entity_line")} hint={t("legal_entity_line_hint")}>
      <Select
        className="w-56"
        disabled={viewOnly}
        value={fields.legalEntityLine === "never" ? "never" : "auto"}
        options={[
          { value: "auto", label: t("legal_entity_auto") },
          { value: "never", label: t("legal_entity_never") },
        ]}
        onChange={(choice) => onChange(absentIsAuto && choice === "auto" ? undefined : choice)}
      />
    </FormRow>
  );
}

function RulesSection({ draft, patch }: TabProps) {
  const t = useT("tessaron.documents");
  const channels = useT("tessaron.channel");
  const { viewOnly } = usePageAccess();
  const brands = useSetting(venue.brands);
  const setRule = (index: number, rule: Fields) =>
    patch({ rules: draft.rules.map((each, at) => (at === index ? rule : each)) });
  const setMatch = (index: number, rule: Fields, key: string, value: string) =>
    setRule(index, {
      ...rule,
      match: withField(asFields(rule.match), key, value === ANY ? undefined : value),
    });
  const profiles = draft.profiles.map((profile) => ({
    value: String(profile.id),
    label: asText(profile.name)?.trim() || String(profile.id),
  }));

  return (
    <FormSection title={t("rules_title")} description={t("rules_hint")}>
      {draft.rules.map((rule, index) => {
        const match = asFields(rule.match);
        return (
          <div
            // biome-ignore lint/suspicious/noArrayIndexKey: a rule is its place in the list
            key={index}
            className="flex flex-wrap items-center gap-2 px-4 py-3"
          >
            <Select
              aria-label={t("platform")}
              className="w-40"
              disabled={viewOnly}
              value={asText(match.platform) ?? ANY}
              options={[
                { value: ANY, label: t("any_platform") },
                ...PLATFORMS.map(([value, label]) => ({ value, label })),
                { value: "direct", label: t("platform_direct") },
              ]}
              onChange={(value) => setMatch(index, rule, "platform", value)}
            />
            <Select
              aria-label={t("brand")}
              className="w-40"
              disabled={viewOnly}
              value={asText(match.brand) ?? ANY}
              options={[
                { value: ANY, label: t("any_brand") },
                ...brands.map((brand) => ({ value: brand.slug, label: brand.name || brand.slug })),
              ]}
              onChange={(value) => setMatch(index, rule, "brand", value)}
            />
            <Select
              aria-label={t("channel")}
              className="w-40"
              disabled={viewOnly}
              value={asText(match.channel) ?? ANY}
              options={[
                { value: ANY, label: t("any_channel") },
                ...CHANNELS.map((channel) => ({ value: channel, label: channels(channel) })),
              ]}
              onChange={(value) => setMatch(index, rule, "channel", value)}
            />
            <span aria-hidden className="text-fg-muted">
              →
            </span>
            <Select
              aria-label={t("template")}
              className="w-40"
              disabled={viewOnly}
              value={asText(rule.profileId)}
              options={profiles}
              onChange={(profileId) => setRule(index, { ...rule, profileId })}
            />
            <Button
              variant="ghost"
              size="sm"
              icon={Trash2}
              disabled={viewOnly}
              onClick={() => patch({ rules: draft.rules.filter((_, at) => at !== index) })}
            >
              {t("remove_rule")}
            </Button>
          </div>
        );
      })}
      <div className="px-4 py-3">
        <Button
          variant="outline"
          size="sm"
          icon={Plus}
          disabled={viewOnly || !profiles.length}
          onClick={() => patch({ rules: [...draft.rules, { match: {}, profileId: profiles[0]?.value }] })}
        >
          {t("add_rule")}
        </Button>
      </div>
    </FormSection>
  );
}

function CopiesRow({ fields, onChange }: { fields: Fields; onChange(copies: number): void }) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const copies = Math.min(3, Math.max(1, Number(fields.copies) || 1));
  return (
    <FormRow label={t("copies")} hint={t("copies_hint")}>
      <Select
        className="w-32"
        disabled={viewOnly}
        value={copies}
        options={[1, 2, 3].map((n) => ({ value: n, label: String(n) }))}
        onChange={onChange}
      />
    </FormRow>
  );
}

/** Date and time formats of a slip or ticket, where no date and "24h" are stored as absent. */
function StampRows({ fields, onChange }: { fields: Fields; onChange(fields: Fields): void }) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const { dates, times } = useFormatOptions(true);
  return (
    <>
      <FormRow label={t("date_format")}>
        <Select
          className="w-56"
          disabled={viewOnly}
          value={asText(fields.dateFormat) ?? "none"}
          options={dates}
          onChange={(format) =>
            onChange(withField(fields, "dateFormat", format === "none" ? undefined : format))
          }
        />
      </FormRow>
      <FormRow label={t("time_format")}>
        <Select
          className="w-56"
          disabled={viewOnly}
          value={asText(fields.timeFormat) ?? "24h"}
          options={times}
          onChange={(format) =>
            onChange(withField(fields, "timeFormat", format === "24h" ? undefined : format))
          }
        />
      </FormRow>
    </>
  );
}

/** A switch stored as true or absent. */
const flag = (fields: Fields, key: string, on: boolean) => withField(fields, key, on ? true : undefined);

function KitchenTab({ draft, patch }: TabProps) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const kitchen = draft.kitchen;
  const set = (fields: Fields) => patch({ kitchen: fields });
  return (
    <WithPreview preview={<KitchenPreview fields={kitchen} />}>
      <p className="text-fg-muted">{t("kitchen_description")}</p>
      <FormSection title={t("kitchen_title")}>
        <LanguagePicker
          fields={kitchen}
          followUi
          audience="kitchen"
          onChange={(locale) => set(withField(kitchen, "locale", locale))}
        />
        <CopiesRow fields={kitchen} onChange={(copies) => set(withField(kitchen, "copies", copies))} />
      </FormSection>
      <FormSection title={t("stamp")} description={t("stamp_hint")}>
        <StampRows fields={kitchen} onChange={set} />
        <SwitchRow
          label={t("seconds")}
          disabled={viewOnly}
          checked={kitchen.timeSeconds === true}
          onChange={(on) => set(flag(kitchen, "timeSeconds", on))}
        />
      </FormSection>
      <FormSection title={t("on_the_printer")}>
        <SwitchRow
          label={t("buzzer")}
          hint={t("buzzer_hint")}
          disabled={viewOnly}
          checked={kitchen.buzzer === true}
          onChange={(on) => set(flag(kitchen, "buzzer", on))}
        />
      </FormSection>
    </WithPreview>
  );
}

function BagSlipTab({ draft, patch }: TabProps) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const brands = useSetting(venue.brands);
  const slip = draft.bagSlip;
  const set = (fields: Fields) => patch({ bagSlip: fields });
  const preview = <BagSlipPreview fields={slip} />;
  const toggle = (key: string, label: string, hint?: string) => (
    <SwitchRow
      label={label}
      hint={hint}
      disabled={viewOnly}
      checked={slip[key] === true}
      onChange={(on) => set(flag(slip, key, on))}
    />
  );
  return (
    <WithPreview preview={preview}>
      <p className="text-fg-muted">{t("bag_description")}</p>
      <FormSection title={t("when_title")}>
        <SwitchRow
          label={t("bag_slip_auto")}
          hint={t("bag_slip_auto_hint")}
          disabled={viewOnly}
          checked={slip.enabled === true && (slip.printOn ?? "auto") === "auto"}
          onChange={(on) => set(flag(slip, "enabled", on))}
        />
        <CopiesRow fields={slip} onChange={(copies) => set(withField(slip, "copies", copies))} />
      </FormSection>
      <FormSection title={t("bag_title")}>
        <LanguagePicker
          fields={slip}
          followUi
          audience="receipt"
          onChange={(locale) => set(withField(slip, "locale", locale))}
        />
        {toggle("venueNameLine", t("venue_name_line"))}
        {toggle("addressLine", t("address_line"))}
        {toggle("phoneLine", t("phone_line"))}
        {toggle("prices", t("prices"), t("prices_hint"))}
        {toggle("platformLine", t("platform_line"), t("platform_line_hint"))}
        <FormRow label={t("logo")} hint={t("logo_hint")}>
          <LogoChoice fields={slip} brands={brands} onChange={set} />
        </FormRow>
        <Field label={t("footer_lines")}>
          <LineFields
            label={t("footer_lines")}
            rows={2}
            lines={asTexts(slip.footerLines)}
            onChange={(lines) => set(withField(slip, "footerLines", lines.length ? lines : undefined))}
          />
        </Field>
        <StampRows fields={slip} onChange={set} />
      </FormSection>
    </WithPreview>
  );
}

function ReportsTab({ draft, patch }: TabProps) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const reports = draft.reports;
  const set = (fields: Fields) => patch({ reports: fields });
  const [typed, setTyped] = useState(() => asTexts(reports.signatureLabels).join("\n"));
  const noteLines = Math.min(3, Math.max(0, Number(reports.noteLines) || 0));
  return (
    <WithPreview preview={<ReportPreview fields={reports} />}>
      <p className="text-fg-muted">{t("reports_description")}</p>
      <FormSection title={t("reports_title")}>
        <LanguagePicker
          fields={reports}
          followUi
          audience="report"
          onChange={(locale) => set(withField(reports, "locale", locale))}
        />
        <LegalEntityLine
          fields={reports}
          absentIsAuto
          onChange={(choice) => set(withField(reports, "legalEntityLine", choice))}
        />
        <Field label={t("signature_labels")} hint={t("signature_labels_hint")}>
          <TextArea
            rows={3}
            disabled={viewOnly}
            value={typed}
            onValueChange={(text) => {
              setTyped(text);
              const labels = text
                .split("\n")
                .map((line) => line.trim())
                .filter(Boolean);
              set(withField(reports, "signatureLabels", labels.length ? labels : undefined));
            }}
          />
        </Field>
        <FormRow label={t("note_lines")} hint={t("note_lines_hint")}>
          <Select
            className="w-32"
            disabled={viewOnly}
            value={noteLines}
            options={[0, 1, 2, 3].map((n) => ({ value: n, label: n ? String(n) : t("note_lines_none") }))}
            onChange={(n) => set(withField(reports, "noteLines", n || undefined))}
          />
        </FormRow>
      </FormSection>
    </WithPreview>
  );
}

const PANELS = { receipt: ReceiptTab, kitchen: KitchenTab, bag: BagSlipTab, reports: ReportsTab };

export function DocumentsPage() {
  const t = useT("tessaron.documents");
  const { tabs, tab, setTab } = usePageTab(DOCUMENT_FIELDS);
  const { draft, patch } = useSettingsDraft<DocumentDrafts>(DOCUMENT_SETTINGS, {
    label: t("label"),
    problems: (edited) => documentProblems(edited, t("profile_name_needed")),
  });
  const Panel = PANELS[tab];
  return (
    <Tabs tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))} value={tab} onChange={setTab}>
      <Panel draft={draft} patch={patch} />
    </Tabs>
  );
}
