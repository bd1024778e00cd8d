import { createContext, use } from "react";
import type { SettingsPage } from "../feature";

export interface PageAccess {
  /** The signed-in person lacks the page's `editPermission`. */
  viewOnly: boolean;
  /** A back office owns what the page shows. */
  managed: boolean;
}

export const PageAccessContext = createContext<PageAccess>({ viewOnly: false, managed: false });

/** The frame shows the notices; it is for the page to disable its controls. */
export function usePageAccess(): PageAccess {
  return use(PageAccessContext);
}

/** The route of a settings page. `highlight` makes the page, or the field with that label, flash. */
export function settingsPath(page: string, highlight?: true | string): string {
  if (!highlight) return `/settings/${page}`;
  return `/settings/${page}?${new URLSearchParams({ highlight: highlight === true ? "" : highlight })}`;
}

/** A page's `fields` for the search, from label keys of one section whose hints are `<key>_hint`. */
export function fieldsOf(section: string, keys: readonly string[]): NonNullable<SettingsPage["fields"]> {
  return keys.map((key) => ({ labelKey: `${section}.${key}`, hintKey: `${section}.${key}_hint` }));
}
