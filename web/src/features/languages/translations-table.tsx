import { Languages } from "lucide-react";
import { useMemo, useState } from "react";
import type { CatalogDocument } from "@/domain/catalog/types";
import { languageName } from "@/domain/language-name";
import { lookupTranslation } from "@/domain/localized";
import { useT } from "@/i18n";
import { Banner, Checkbox, type Column, DataTable, EmptyState, Input, SearchField } from "@/ui";
import { type TranslationEdits, type TranslationRow, translationRows } from "./translation-rows";

const MOST_ROWS = 200;

interface TranslationsTableProps {
  document: CatalogDocument;
  languages: readonly string[];
  edits: TranslationEdits;
  /** Absent while a back office owns the catalog. */
  onEdit?(edits: TranslationEdits): void;
}

/** The filters look at what is stored, so that a row stays in place while it is being typed into. */
export function TranslationsTable({ document, languages, edits, onEdit }: TranslationsTableProps) {
  const t = useT("tessaron.languages");
  const [query, setQuery] = useState("");
  const [missingOnly, setMissingOnly] = useState(false);
  const [base = "", ...others] = languages;
  const rows = useMemo(
    () => translationRows(document).filter(({ text }) => lookupTranslation(text, base)),
    [document, base],
  );
  if (others.length === 0) return <EmptyState icon={Languages} title={t("missing_needs_two")} />;

  const incomplete = rows.filter(({ text }) => others.some((tag) => !lookupTranslation(text, tag)));
  const wanted = query.trim().toLowerCase();
  const listed = (missingOnly && incomplete.length > 0 ? incomplete : rows).filter(({ text }) =>
    Object.values(text).some((value) => String(value).toLowerCase().includes(wanted)),
  );
  const shown = listed.slice(0, MOST_ROWS);

  function cell(row: TranslationRow, tag: string) {
    const stored = lookupTranslation(row.text, tag);
    if (!onEdit) return stored ?? <span className="text-fg-subtle">{t("cell_missing")}</span>;
    return (
      <Input
        aria-label={`${lookupTranslation(row.text, base)} · ${languageName(tag)}`}
        lang={tag}
        placeholder={t("cell_missing")}
        value={edits[row.id]?.[tag] ?? stored ?? ""}
        onValueChange={(text) => onEdit({ ...edits, [row.id]: { ...edits[row.id], [tag]: text } })}
      />
    );
  }

  const columns: Column<TranslationRow>[] = [
    {
      id: "where",
      header: t("col_where"),
      className: "whitespace-nowrap text-caption text-fg-muted",
      cell: ({ kind, field }) => `${t(`where_${kind}`)} · ${t(`field_${field}`)}`,
    },
    {
      id: base,
      header: languageName(base),
      className: "min-w-48",
      cell: ({ text }) => lookupTranslation(text, base),
    },
    ...others.map((tag) => ({
      id: tag,
      header: languageName(tag),
      className: "min-w-64",
      cell: (row: TranslationRow) => cell(row, tag),
    })),
  ];

  return (
    <>
      {!onEdit && <Banner>{t("missing_paired")}</Banner>}
      <div className="flex flex-wrap items-center gap-x-4">
        <SearchField className="w-60" value={query} onChange={setQuery} />
        {incomplete.length > 0 ? (
          <Checkbox
            label={t("missing_only", { count: incomplete.length })}
            checked={missingOnly}
            onChange={setMissingOnly}
          />
        ) : (
          <p className="text-caption text-fg-muted">{t("missing_none")}</p>
        )}
        <p className="ms-auto text-caption text-fg-muted">
          {t("rows_shown", { shown: shown.length, count: listed.length })}
        </p>
      </div>
      <DataTable columns={columns} rows={shown} rowKey={({ id }) => id} empty={t("no_rows")} />
      {listed.length > MOST_ROWS && (
        <p className="text-center text-caption text-fg-muted">
          {t("rows_more", { count: listed.length - MOST_ROWS })}
        </p>
      )}
    </>
  );
}
