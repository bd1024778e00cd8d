import { createContext, use } from "react";
import type { Catalog } from "@/domain/catalog/published";
import type { CatalogDocument } from "@/domain/catalog/types";
import type { CatalogSelection } from "./document/selection";

/** What the tree, the panes and the dialogs of the catalog page share. */
export interface Editor {
  document: CatalogDocument;
  /** The same document's items, in one list. */
  catalog: Catalog;
  /** A back office owns the catalog. */
  readOnly: boolean;
  selection: CatalogSelection;
  brandLabel(slug: string): string;
  /** Answers whether the open item has nothing unsaved, or that may be and has been discarded. */
  mayLeave(): Promise<boolean>;
  /** Goes there once `mayLeave` agrees. */
  select(selection: CatalogSelection): void;
  /** Goes there without asking. */
  show(selection: CatalogSelection): void;
  addCategory(brand: string, parentId?: string): void;
}

export const EditorContext = createContext<Editor | undefined>(undefined);

export function useEditor(): Editor {
  const editor = use(EditorContext);
  if (!editor) throw new Error("useEditor needs the catalog page around it");
  return editor;
}
