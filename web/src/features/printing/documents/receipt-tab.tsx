import { Plus, Trash2 } from "lucide-react";
import { useState } from "react";
import { asFields, asText, type Fields } from "@/domain/json-readers";
import { useMoneyEntry } from "@/domain/money-entry";
import { printers } from "@/domain/printing/printers";
import { useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Button, FormRow, FormSection, Input, Select, SwitchRow } from "@/ui";
import {
  firstNumber,
  newProfile,
  PREFIX_LENGTH,
  receiptPrefix,
  withField,
  withoutProfile,
} from "../documents-page-settings";
import { isPagePaper } from "../order-pdfs";
import { PageLayoutSection } from "../page-layout-section";
import { TypedInput } from "../typed-input";
import { LogoChoice } from "./logo-choice";
import { PagePreview, usePageSheet } from "./page-preview";
import { ReceiptPreview } from "./roll-previews";
import {
  AutoOrNeverRow,
  LanguagePicker,
  LegalEntityLine,
  LinesField,
  StampRows,
  type TabProps,
  WithPreview,
} from "./rows";
import { RulesSection } from "./rules-section";
import { MarkWarning } from "./warnings";

const DEFAULT = "";

/** What prints a receipt by itself unless it is switched off, and the words of its switch. */
const AUTO_PRINTS = [
  ["printOnClose", "auto_close"],
  ["printRefund", "auto_refund"],
] as const;

export function ReceiptTab({ draft, patch }: TabProps) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const brands = useSetting(venue.brands);
  const [selected, setSelected] = useState(DEFAULT);
  const profile = draft.profiles.find(({ id }) => id === selected);
  const template = profile ?? draft.receipt;
  const numbering = asFields(draft.receipt.numbering);
  const isNumbered = numbering.mode === "local";

  const changeTemplate = (change: (fields: Fields) => Fields) => {
    if (!profile) return patch({ receipt: change(draft.receipt) });
    patch({ profiles: draft.profiles.map((each) => (each === profile ? change(each) : each)) });
  };
  const replaceTemplate = (fields: Fields) => changeTemplate(() => fields);
  const lines = [
    { name: "headerLines", label: t("header_lines"), hint: t("header_lines_hint"), rows: 3 },
    { name: "footerLines", label: t("footer_lines"), hint: t("footer_lines_hint"), rows: 2 },
  ];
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
        {AUTO_PRINTS.map(([field, text]) => (
          <SwitchRow
            key={field}
            label={t(text)}
            hint={t(`${text}_hint`)}
            disabled={viewOnly}
            checked={draft.receipt[field] !== false}
            onChange={(on) => patch({ receipt: withField(draft.receipt, field, on) })}
          />
        ))}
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
          <LogoChoice fields={template} brands={brands} onChange={replaceTemplate} />
        </FormRow>
        {lines.map((each) => (
          <LinesField key={each.name} fields={template} {...each} onChange={replaceTemplate} />
        ))}
        <LanguagePicker
          fields={template}
          followUi
          followsVenue
          audience="receipt"
          onChange={replaceTemplate}
        />
        <StampRows fields={template} dated onChange={replaceTemplate} />
        <CurrencyStyle template={template} onChange={(style) => setTemplate("currencyStyle", style)} />
        <AutoOrNeverRow
          label={t("pickup_number")}
          hint={t("pickup_number_hint")}
          value={template.pickupNumber}
          autoLabel={t("pickup_auto")}
          neverLabel={t("pickup_never")}
          onChange={(choice) => setTemplate("pickupNumber", choice)}
        />
        <LegalEntityLine fields={template} onChange={replaceTemplate} />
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
  const example = useMoneyEntry().example(12.5);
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
            { value: "none", label: example },
            { value: "code", label: `${example} ${currency}` },
            { value: "symbol", label: t("amount_symbol", { example }) },
          ]}
          onChange={onChange}
        />
        {chosen === "symbol" && <MarkWarning />}
      </div>
    </FormRow>
  );
}
