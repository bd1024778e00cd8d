import { FolderInput, Trash2 } from "lucide-react";
import { sectionsOfBrand } from "@/domain/catalog/document";
import { useLocalized } from "@/domain/catalog/languages";
import type { CatalogEntry } from "@/domain/catalog/published";
import { useShape } from "@/domain/catalog/shape";
import type { CatalogSection } from "@/domain/catalog/types";
import { useT } from "@/i18n";
import { Button, ConfirmButton, Menu, MenuItem, MoveButtons } from "@/ui";
import { Pane } from "../browse/pane";
import { moveItem, refileItem, removeItem } from "../document/edits";
import { saveCatalog } from "../document/working-copy";
import { useEditor } from "../editor-context";
import { ItemEditor } from "./item-editor";

function ItemActions({ brand, section, item }: CatalogEntry) {
  const t = useT("tessaron.catalog");
  const localized = useLocalized();
  const { document, show } = useEditor();
  const place = { brand, sectionId: section.id, itemId: item.id };
  const categories = sectionsOfBrand(document, brand);

  function refile(sectionId: string) {
    if (sectionId === section.id) return;
    saveCatalog(refileItem(document, place, item, sectionId));
    show({ ...place, sectionId });
  }

  return (
    <div className="flex items-center">
      {categories.length > 1 && (
        <Menu
          trigger={
            <Button variant="ghost" size="sm" icon={FolderInput}>
              {t("move_to_label")}
            </Button>
          }
        >
          {categories.map(({ id, title }) => (
            <MenuItem key={id} checked={id === section.id} onSelect={() => refile(id)}>
              {localized(title) || id}
            </MenuItem>
          ))}
        </Menu>
      )}
      <MoveButtons
        index={section.items.indexOf(item)}
        count={section.items.length}
        upLabel={t("item_move_up")}
        downLabel={t("item_move_down")}
        onMove={(step) => saveCatalog(moveItem(document, place, step))}
      />
      <ConfirmButton
        variant="ghost"
        size="icon"
        icon={Trash2}
        aria-label={t("item_delete")}
        onConfirm={() => saveCatalog(removeItem(document, place))}
      />
    </div>
  );
}

export function ItemPane({
  brand,
  section,
  itemId,
}: {
  brand: string;
  section: CatalogSection;
  itemId: string;
}) {
  const t = useT("tessaron.catalog");
  const localized = useLocalized();
  const { noun } = useShape(brand);
  const item = section.items.find(({ id }) => id === itemId);

  return (
    <Pane
      title={item ? localized(item.name) || item.id : t(`add_${noun}`)}
      note={localized(section.title)}
      actions={item && <ItemActions brand={brand} section={section} item={item} />}
    >
      <ItemEditor place={{ brand, sectionId: section.id }} stored={item} />
    </Pane>
  );
}
