// The rows that the documents' tabs share: languages, lines, formats, copies, and the preview beside them.

import { type ReactNode, useState } from "react";
import { asText, asTexts, type Fields } from "@/domain/json-readers";
import { DATE_FORMATS, TIME_FORMATS } from "@/domain/printing/config";
import { usePageAccess } from "@/domain/settings-page";
import { LANGUAGES as SCREEN_LANGUAGES, useT } from "@/i18n";
import { Field, FormRow, Input, optionsOf, Select } from "@/ui";
import { type DocumentsPageDrafts, withField } from "../documents-page-settings";
import { LanguageWarning } from "./warnings";

type Patch = (changes: Partial<DocumentsPageDrafts>) => void;
export interface TabProps {
  draft: DocumentsPageDrafts;
  patch: Patch;
}

const LANGUAGES = SCREEN_LANGUAGES.map(({ code, name }) => ({ value: code, label: name }));
const FOLLOW_UI = "ui";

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
export function WithPreview({ children, preview }: { children: ReactNode; preview?: ReactNode }) {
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

/** A paper's lines of `name` under their label, stored as absent while there are none. */
export function LinesField({
  fields,
  name,
  label,
  hint,
  rows,
  onChange,
}: {
  fields: Fields;
  name: string;
  label: string;
  hint?: string;
  rows: number;
  onChange(fields: Fields): void;
}) {
  return (
    <Field label={label} hint={hint}>
      <LineFields
        label={label}
        rows={rows}
        lines={asTexts(fields[name])}
        onChange={(lines) => onChange(withField(fields, name, lines.length ? lines : undefined))}
      />
    </Field>
  );
}

/**
 * The language a document prints in. `followUi` offers leaving it unset, when it follows the device's language, or
 * the venue's with `followsVenue`, as receipts do so that every till prints alike.
 */
export function LanguagePicker({
  fields,
  followUi,
  followsVenue = false,
  onChange,
  audience,
}: {
  fields: Fields;
  followUi: boolean;
  followsVenue?: boolean;
  onChange(fields: Fields): void;
  audience: "receipt" | "kitchen" | "report";
}) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const locale = asText(fields.locale);
  const options = followUi
    ? [
        { value: FOLLOW_UI, label: t(followsVenue ? "follow_venue_language" : "follow_ui_language") },
        ...LANGUAGES,
      ]
    : LANGUAGES;
  return (
    <FormRow label={t("language")}>
      <div className="flex flex-col items-end gap-2">
        <Select
          className="w-56"
          disabled={viewOnly}
          value={locale ?? (followUi ? FOLLOW_UI : "en")}
          options={options}
          onChange={(value) =>
            onChange(
              withField(
                fields,
                "locale",
                value === FOLLOW_UI || (!followUi && value === "en") ? undefined : value,
              ),
            )
          }
        />
        <LanguageWarning locale={locale} audience={audience} followsVenue={followsVenue} />
      </div>
    </FormRow>
  );
}

/** A line that prints whenever it has something to say, unless it is told never to. */
export function AutoOrNeverRow({
  label,
  hint,
  value,
  autoLabel,
  neverLabel,
  onChange,
}: {
  label: string;
  hint: string;
  value: unknown;
  autoLabel: string;
  neverLabel: string;
  onChange(choice: "auto" | "never"): void;
}) {
  const { viewOnly } = usePageAccess();
  return (
    <FormRow label={label} hint={hint}>
      <Select
        className="w-56"
        disabled={viewOnly}
        value={value === "never" ? "never" : "auto"}
        options={[
          { value: "auto", label: autoLabel },
          { value: "never", label: neverLabel },
        ]}
        onChange={onChange}
      />
    </FormRow>
  );
}

export function LegalEntityLine({
  fields,
  onChange,
  absentIsAuto,
}: {
  fields: Fields;
  onChange(fields: Fields): void;
  absentIsAuto?: boolean;
}) {
  const t = useT("tessaron.documents");
  return (
    <AutoOrNeverRow
      label={t("legal_entity_line")}
      hint={t("legal_entity_line_hint")}
      value={fields.legalEntityLine}
      autoLabel={t("legal_entity_auto")}
      neverLabel={t("legal_entity_never")}
      onChange={(choice) =>
        onChange(withField(fields, "legalEntityLine", absentIsAuto && choice === "auto" ? undefined : choice))
      }
    />
  );
}

export function CopiesRow({ fields, onChange }: { fields: Fields; onChange(fields: Fields): void }) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const copies = Math.min(3, Math.max(1, Number(fields.copies) || 1));
  return (
    <FormRow label={t("copies")} hint={t("copies_hint")}>
      <Select
        className="w-32"
        disabled={viewOnly}
        value={copies}
        options={optionsOf([1, 2, 3], String)}
        onChange={(n) => onChange(withField(fields, "copies", n))}
      />
    </FormRow>
  );
}

/**
 * Date and time formats of a paper. A slip or ticket may go without a date and stores no date and "24h" as
 * absent; a receipt (`dated`) always carries its date and stores the formats as they were chosen.
 */
export function StampRows({
  fields,
  dated = false,
  onChange,
}: {
  fields: Fields;
  dated?: boolean;
  onChange(fields: Fields): void;
}) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const { dates, times } = useFormatOptions(!dated);
  // Each format: where it is stored, what is shown while it is absent, and what is stored as absent.
  const formats = [
    {
      key: "dateFormat",
      label: t("date_format"),
      options: dates,
      shown: dated ? "YYYY-MM-DD" : "none",
      absent: "none",
    },
    { key: "timeFormat", label: t("time_format"), options: times, shown: "24h", absent: "24h" },
  ];
  return (
    <>
      {formats.map(({ key, label, options, shown, absent }) => (
        <FormRow key={key} label={label}>
          <Select
            className="w-56"
            disabled={viewOnly}
            value={asText(fields[key]) ?? shown}
            options={options}
            onChange={(format) =>
              onChange(withField(fields, key, !dated && format === absent ? undefined : format))
            }
          />
        </FormRow>
      ))}
    </>
  );
}

/** A switch stored as true or absent. */
export const flag = (fields: Fields, key: string, on: boolean) =>
  withField(fields, key, on ? true : undefined);

/** One paper's fields among the drafts, and its edits: all its fields at once, one of them, or a switch. */
export function documentEdits({ draft, patch }: TabProps, paper: "kitchen" | "reports" | "bagSlip") {
  const fields = draft[paper];
  const set = (next: Fields) => patch({ [paper]: next });
  return {
    fields,
    set,
    setField: (key: string, value: unknown) => set(withField(fields, key, value)),
    setFlag: (key: string, on: boolean) => set(flag(fields, key, on)),
  };
}
