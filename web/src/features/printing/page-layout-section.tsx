// The page layout of a template that prints on office sheets: header, accent, density, the blocks, the
// accounts a bill names, the days until it is due and the notes.

import { asFields, asText, asTexts, type Fields } from "@/domain/documents";
import { resolveLayout } from "@/domain/printing/pdf-page";
import { useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Checkbox, FormRow, FormSection, Select, SwitchRow, TextArea } from "@/ui";
import { dueDays, tickedAccounts, withField } from "./document-settings";
import { TypedInput } from "./typed-input";

const ACCENTS = ["none", "charcoal", "navy", "forest", "wine", "amber"];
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
      <FormRow label={t("page_header")}>
        <Select
          className="w-56"
          disabled={viewOnly}
          value={resolved.header}
          options={["centered", "letterhead"].map((value) => ({ value, label: t(`page_header_${value}`) }))}
          onChange={(value) => set("header", value)}
        />
      </FormRow>
      <FormRow label={t("page_accent")}>
        <Select
          className="w-56"
          disabled={viewOnly}
          value={resolved.accent}
          options={ACCENTS.map((value) => ({ value, label: t(`accent_${value}`) }))}
          onChange={(value) => set("accent", value)}
        />
      </FormRow>
      <FormRow label={t("page_density")}>
        <Select
          className="w-56"
          disabled={viewOnly}
          value={resolved.density}
          options={["comfortable", "compact"].map((value) => ({ value, label: t(`density_${value}`) }))}
          onChange={(value) => set("density", value)}
        />
      </FormRow>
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
