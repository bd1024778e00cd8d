// The page layout of a template that prints on office sheets: header, accent, density, the blocks, the
// accounts a bill names, the days until it is due and the notes.

import { asFields, asText, asTexts, type Fields } from "@/domain/json-readers";
import { resolveLayout } from "@/domain/printing/pdf-page";
import { useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Checkbox, FormRow, FormSection, Select, SwitchRow, TextArea } from "@/ui";
import { dueDays, tickedAccounts, withField } from "./documents-page-settings";
import { TypedInput } from "./typed-input";

const ACCENTS = ["none", "charcoal", "navy", "forest", "wine", "amber"];
/** The choices of the page's look: each one's key, its label, its values and what their labels begin with. */
const LOOKS = [
  { key: "header", label: "page_header", values: ["centered", "letterhead"], texts: "page_header_" },
  { key: "accent", label: "page_accent", values: ACCENTS, texts: "accent_" },
  { key: "density", label: "page_density", values: ["comfortable", "compact"], texts: "density_" },
] as const;
const BLOCKS = [
  "guestBlock",
  "billTo",
  "paymentBlock",
  "invoiceTitle",
  "vatBreakdown",
  "vatRateColumn",
  "signatureLine",
  "pageNumbers",
] as const;

export function PageLayoutSection({
  template,
  onChange,
}: {
  template: Fields;
  onChange(layout: Fields): void;
}) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const accounts = (useSetting(venue.legalEntity)?.paymentAccounts ?? []).filter(({ account }) => account);
  const layout = asFields(template.pageLayout);
  const resolved = resolveLayout(layout);
  const set = (key: string, value: unknown) => onChange(withField(layout, key, value));
  const chosen = Array.isArray(layout.paymentAccountIds) ? asTexts(layout.paymentAccountIds) : undefined;
  const ids = accounts.map(({ id }) => id);
  return (
    <FormSection title={t("page_layout")}>
      {LOOKS.map(({ key, label, values, texts }) => (
        <FormRow key={key} label={t(label)}>
          <Select
            className="w-56"
            disabled={viewOnly}
            value={resolved[key]}
            options={values.map((value) => ({ value, label: t(`${texts}${value}`) }))}
            onChange={(value) => set(key, value)}
          />
        </FormRow>
      ))}
      {BLOCKS.map((block) => (
        <SwitchRow
          key={block}
          label={t(`block_${block}`)}
          disabled={viewOnly}
          checked={resolved[block]}
          onChange={(on) => set(block, on)}
        />
      ))}
      {resolved.paymentBlock && accounts.length > 0 && (
        <FormRow label={t("page_accounts")} hint={t("page_accounts_hint")}>
          <div className="flex flex-col gap-2">
            {accounts.map(({ id, label, bankName, account }) => (
              <Checkbox
                key={id}
                disabled={viewOnly}
                label={[label || bankName, account].filter(Boolean).join(" · ")}
                checked={(chosen ?? ids).includes(id)}
                onChange={(ticked) => set("paymentAccountIds", tickedAccounts(ids, chosen, id, ticked))}
              />
            ))}
          </div>
        </FormRow>
      )}
      <FormRow label={t("page_due_days")} hint={t("page_due_days_hint")}>
        <TypedInput
          className="w-32"
          inputMode="numeric"
          disabled={viewOnly}
          value={layout.dueDays === undefined ? "" : String(layout.dueDays)}
          read={(typed) => String(dueDays(typed) ?? "")}
          onChange={(days) => set("dueDays", days ? Number(days) : undefined)}
        />
      </FormRow>
      <FormRow label={t("page_notes")} hint={t("page_notes_hint")}>
        <TextArea
          rows={2}
          disabled={viewOnly}
          value={asText(layout.notes) ?? ""}
          onValueChange={(notes) => set("notes", notes || undefined)}
        />
      </FormRow>
    </FormSection>
  );
}
