import { Store } from "lucide-react";
import { useMemo, useState } from "react";
import { useSearchParams } from "react-router";
import { sectionsOfBrand } from "@/domain/catalog/document";
import { type Catalog, indexCatalog } from "@/domain/catalog/published";
import type { CatalogDocument } from "@/domain/catalog/types";
import { failureText } from "@/domain/failures";
import { useSetting } from "@/domain/settings";
import { anyUnsaved, useForms } from "@/domain/settings-page";
import { brandName } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { Card, cn, confirm, EmptyState, ErrorState, LoadingState, SearchField } from "@/ui";
import { BrandPane } from "./browse/brand-pane";
import { BrandsPane } from "./browse/brands-pane";
import { CategoryPane } from "./browse/category-pane";
import { DriftBanner } from "./browse/drift-banner";
import { SearchResults } from "./browse/search-results";
import { ToolsMenu } from "./browse/tools-menu";
import { Tree } from "./browse/tree";
import { addSection, pathTo } from "./document/edits";
import { type CatalogSelection, isSameSelection, validSelection } from "./document/selection";
import { saveCatalog, useShownCatalog } from "./document/working-copy";
import { type Editor, EditorContext, useEditor } from "./editor-context";
import { ItemPane } from "./item/item-pane";
import { useEditedLanguages } from "./languages";

/** The item that the address asks for. */
function initialSelection(catalog: Catalog, query: URLSearchParams): CatalogSelection {
  const entry = catalog.find(query.get("brand") ?? "", query.get("item") ?? "");
  return entry ? { brand: entry.brand, sectionId: entry.section.id, itemId: entry.item.id } : {};
}

function useEditorState(document: CatalogDocument, readOnly: boolean): Editor {
  const t = useT("tessaron.catalog");
  const language = useLanguage();
  const brands = useSetting(venue.brands);
  const { base } = useEditedLanguages();
  const catalog = useMemo(() => indexCatalog(document.brands), [document]);
  const [query] = useSearchParams();
  const [chosen, show] = useState(() => initialSelection(catalog, query));
  const selection = useMemo(() => validSelection(document, chosen), [document, chosen]);

  async function mayLeave() {
    if (!anyUnsaved()) return true;
    const question = { title: t("leave_title"), description: t("leave_body"), destructive: true };
    const agreed = await confirm({ ...question, confirmLabel: t("discard"), cancelLabel: t("leave_stay") });
    if (agreed) for (const form of useForms.getState().values()) form.reset();
    return agreed;
  }

  return {
    document,
    catalog,
    readOnly,
    selection,
    mayLeave,
    show,
    brandLabel: (slug) => brandName(brands, slug, language),
    async select(next) {
      if (!isSameSelection(next, selection) && (await mayLeave())) show(next);
    },
    async addCategory(brand, parentId) {
      if (!(await mayLeave())) return;
      const added = addSection(document, brand, { [base]: t("new_category") }, parentId);
      saveCatalog(added.document);
      show({ brand, sectionId: added.sectionId });
    },
  };
}

function SelectedPane() {
  const { document, selection } = useEditor();
  const { brand, sectionId = "", itemId } = selection;
  if (brand === undefined) return <BrandsPane />;

  const path = pathTo(sectionsOfBrand(document, brand), sectionId);
  const section = path.at(-1);
  if (!section) return <BrandPane key={brand} brand={brand} />;
  if (itemId !== undefined)
    return <ItemPane key={`${brand}/${itemId}`} brand={brand} section={section} itemId={itemId} />;
  return <CategoryPane key={`${brand}/${sectionId}`} brand={brand} section={section} parent={path.at(-2)} />;
}

function Finder({ className }: { className: string }) {
  const t = useT("tessaron.catalog");
  const [query, setQuery] = useState("");
  const isSearching = query.trim() !== "";
  return (
    <div className={className}>
      <div className="flex flex-wrap gap-2">
        <SearchField
          className="min-w-48 flex-1"
          aria-label={t("search_label")}
          placeholder={t("search_placeholder")}
          value={query}
          onChange={setQuery}
        />
        <ToolsMenu />
      </div>
      <Card
        role="navigation"
        aria-label={t("tree_label")}
        className="min-h-0 flex-1 gap-0 overflow-hidden p-0"
      >
        {isSearching && <SearchResults query={query} />}
        <Tree hidden={isSearching} />
      </Card>
    </div>
  );
}

/** The tree beside the pane or, where there is no room for both, the one or the other. */
function CatalogEditor({ document, readOnly }: { document: CatalogDocument; readOnly: boolean }) {
  const editor = useEditorState(document, readOnly);
  const hasSelection = editor.selection.brand !== undefined;
  return (
    <EditorContext value={editor}>
      <div className="@container/catalog flex min-h-0 flex-1 gap-5">
        <Finder
          className={cn(
            "flex w-full shrink-0 flex-col gap-2 @3xl/catalog:w-80",
            hasSelection && "@max-3xl/catalog:hidden",
          )}
        />
        <div
          className={cn(
            "@container flex min-w-0 flex-1 flex-col",
            !hasSelection && "@max-3xl/catalog:hidden",
          )}
        >
          <DriftBanner document={document} />
          <SelectedPane />
        </div>
      </div>
    </EditorContext>
  );
}

export function CatalogPage() {
  const t = useT("tessaron.catalog");
  const { document, managed, error } = useShownCatalog();
  if (useSetting(venue.brands).length === 0) return <EmptyState icon={Store} title={t("no_brands")} />;
  if (!document) return error ? <ErrorState message={failureText(error)} /> : <LoadingState />;
  return <CatalogEditor document={document} readOnly={managed} />;
}
