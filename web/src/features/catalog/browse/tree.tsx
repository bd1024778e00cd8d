import { ChevronDown, ChevronRight, Plus } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { allItems, sectionsOfBrand } from "@/domain/catalog/document";
import { useLocalized } from "@/domain/catalog/languages";
import { useShape } from "@/domain/catalog/shape";
import type { CatalogDocument } from "@/domain/catalog/types";
import { toggled } from "@/domain/lists";
import { useT } from "@/i18n";
import { Button, cn, VirtualList } from "@/ui";
import { pathTo } from "../document/edits";
import { type CatalogSelection, isSameSelection, NEW_ITEM } from "../document/selection";
import { useEditor } from "../editor-context";
import { AddBrandDialog } from "./add-brand-dialog";
import { ItemRow, ROW, rowWash } from "./item-row";
import { keyOf, type TreeRow, treeRows } from "./tree-rows";

const INDENT_REM = 0.75;

type RowOf<Kind> = Extract<TreeRow, { kind: Kind }>;

function BranchRow({ row, onToggle }: { row: RowOf<"branch">; onToggle(): void }) {
  const t = useT("tessaron.catalog");
  const localized = useLocalized();
  const { selection, select, brandLabel } = useEditor();
  const { brand, section, open } = row;
  const place = { brand, sectionId: section?.id };
  const selected = isSameSelection(place, selection);
  const name = section ? localized(section.title) || section.id : brandLabel(brand);
  const count = allItems(row.holds).length;

  return (
    <div className={cn(ROW, "gap-0", rowWash(selected))}>
      <button
        type="button"
        aria-expanded={open}
        aria-label={t(open ? "tree_collapse" : "tree_expand", { name })}
        className="grid h-11 w-9 shrink-0 place-items-center rounded-lg text-fg-muted -outline-offset-2"
        onClick={onToggle}
      >
        {open ? <ChevronDown /> : <ChevronRight />}
      </button>
      <button
        type="button"
        aria-current={selected || undefined}
        className={cn(ROW, "pe-2", section ? "font-semibold" : "font-bold")}
        onClick={() => select(place)}
      >
        <span className="flex-1 truncate">{name}</span>
        <span
          title={t(section ? "category_count" : "tree_count_brand", { count })}
          className="font-normal text-caption text-fg-subtle tabular-nums"
        >
          {count}
        </span>
      </button>
    </div>
  );
}

function AddButton({ label, onClick }: { label: string; onClick(): void }) {
  return (
    <Button variant="ghost" size="sm" icon={Plus} className="gap-1 px-2 text-primary-fg" onClick={onClick}>
      {label}
    </Button>
  );
}

function AddRow({ row: { brand, sectionId, depth }, onAddBrand }: { row: RowOf<"add">; onAddBrand(): void }) {
  const t = useT("tessaron.catalog");
  const { select, addCategory } = useEditor();
  const { noun } = useShape(brand ?? "");
  if (brand === undefined) return <AddButton label={t("tree_add_brand")} onClick={onAddBrand} />;
  if (sectionId === undefined)
    return <AddButton label={t("tree_add_category")} onClick={() => addCategory(brand)} />;

  const isInTopCategory = depth === 2;
  return (
    <div className="flex flex-wrap">
      <AddButton label={t(`label_${noun}`)} onClick={() => select({ brand, sectionId, itemId: NEW_ITEM })} />
      {isInTopCategory && (
        <AddButton label={t("tree_add_subcategory")} onClick={() => addCategory(brand, sectionId)} />
      )}
    </div>
  );
}

/** The branches that have to be open for the selection to show. */
function branchesTo(document: CatalogDocument, { brand, sectionId = "" }: CatalogSelection): string[] {
  if (brand === undefined) return [];
  const path = pathTo(sectionsOfBrand(document, brand), sectionId);
  return [keyOf({ brand }), ...path.map(({ id }) => keyOf({ brand, sectionId: id }))];
}

/** While `hidden` it only remembers which branches are open. */
export function Tree({ hidden }: { hidden: boolean }) {
  const t = useT("tessaron.catalog");
  const { document, selection, readOnly } = useEditor();
  const [opened, setOpened] = useState(() => branchesTo(document, { brand: document.brands[0]?.brand }));
  const [addingBrand, setAddingBrand] = useState(false);
  const [revealed, setRevealed] = useState<string>();
  const rows = useMemo(
    () => treeRows(document.brands, new Set(opened), !readOnly),
    [document, opened, readOnly],
  );

  const selectedKey = keyOf(selection);
  // biome-ignore lint/correctness/useExhaustiveDependencies: once for each selection, so that it can be folded away
  useEffect(() => {
    setOpened((keys) => [...new Set([...keys, ...branchesTo(document, selection)])]);
    setRevealed(selectedKey);
  }, [selectedKey]);
  const revealedIndex = rows.findIndex(({ key }) => key === revealed);

  function toggle({ key, open }: RowOf<"branch">) {
    setRevealed(undefined);
    setOpened(toggled(opened, key, !open));
  }

  const renderRow = (row: TreeRow) => (
    <div style={{ paddingInlineStart: `${row.depth * INDENT_REM}rem` }}>
      {row.kind === "branch" && <BranchRow row={row} onToggle={() => toggle(row)} />}
      {row.kind === "item" && <ItemRow entry={row.entry} />}
      {row.kind === "empty" && <p className="p-2 text-caption text-fg-subtle">{t("tree_empty_category")}</p>}
      {row.kind === "add" && <AddRow row={row} onAddBrand={() => setAddingBrand(true)} />}
    </div>
  );

  if (hidden) return null;
  return (
    <>
      <VirtualList
        className="p-1.5"
        items={rows}
        itemKey={(row) => row.key}
        renderItem={renderRow}
        rowHeightRem={2.75}
        scrollToIndex={revealedIndex < 0 ? undefined : revealedIndex}
      />
      {addingBrand && <AddBrandDialog onClose={() => setAddingBrand(false)} />}
    </>
  );
}
