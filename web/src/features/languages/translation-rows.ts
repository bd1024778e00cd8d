// Every text of a catalog that can be translated, as the rows of a table.

import { allSections } from "@/domain/catalog/document";
import type { CatalogDocument, ExtrasGroup } from "@/domain/catalog/types";
import { type LocalizedText, setTranslation } from "@/domain/localized";

type TextField = "title" | "name" | "description" | "label";

export interface TranslationRow {
  id: string;
  kind: "category" | "item" | "group" | "option" | "shared-group" | "shared-option";
  field: TextField;
  text: LocalizedText;
  /** The part of the document that has this field. */
  owner: Partial<Record<TextField, LocalizedText>>;
}

/** What was typed, by row id and then by language tag. */
export type TranslationEdits = Record<string, Record<string, string>>;

export function translationRows(document: CatalogDocument): TranslationRow[] {
  const rows: TranslationRow[] = [];
  function add(
    kind: TranslationRow["kind"],
    where: string[],
    owner: TranslationRow["owner"],
    field: TextField,
  ) {
    const text = owner[field];
    if (text) rows.push({ id: `${field}:${[kind, ...where].join("/")}`, kind, field, text, owner });
  }
  function addGroup(prefix: "" | "shared-", where: string[], group: ExtrasGroup) {
    add(`${prefix}group`, [...where, group.slug], group, "label");
    for (const option of group.options)
      add(`${prefix}option`, [...where, group.slug, option.slug], option, "label");
  }

  for (const { brand, sections } of document.brands) {
    for (const section of allSections(sections)) {
      add("category", [brand, section.id], section, "title");
      for (const item of section.items) {
        const where = [brand, section.id, item.id];
        add("item", where, item, "name");
        add("item", where, item, "description");
        for (const group of item.modifications ?? []) addGroup("", where, group);
      }
    }
  }
  for (const group of document.optionGroups ?? []) addGroup("shared-", [], group);
  return rows;
}

export function withTranslations(document: CatalogDocument, edits: TranslationEdits): CatalogDocument {
  const copy = structuredClone(document);
  for (const { id, field, text, owner } of translationRows(copy)) {
    const typed = Object.entries(edits[id] ?? {});
    if (typed.length === 0) continue;
    const edited = typed.reduce((map, [tag, value]) => setTranslation(map, tag, value.trim()), text);
    const isGone = field === "description" && Object.keys(edited).length === 0;
    owner[field] = isGone ? undefined : edited;
  }
  return copy;
}
