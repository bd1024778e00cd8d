import { useEffect, useRef, useState } from "react";
import { useShape } from "@/domain/catalog/shape";
import type { CatalogItem } from "@/domain/catalog/types";
import { failureText } from "@/domain/failures";
import { priceLists } from "@/domain/pricing/price-lists";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { toast } from "@/ui";
import { putItem, type SectionPlace } from "../document/edits";
import { publishCatalog } from "../document/working-copy";
import { useEditor } from "../editor-context";
import { formOf, type ItemForm, savedItem } from "./item-form";
import { saveListPrices } from "./list-prices";

/** The edits to one item. They outlive a save that fails. */
export function useItemForm(place: SectionPlace, stored: CatalogItem | undefined) {
  const t = useT("tessaron.catalog");
  const { document, show } = useEditor();
  const { lists } = useSetting(priceLists);
  const { noun } = useShape(place.brand);
  const [id] = useState(() => stored?.id ?? crypto.randomUUID());
  const [edited, setEdited] = useState<ItemForm>();
  const [saving, setSaving] = useState(false);
  const form = edited ?? formOf(stored, lists);

  const isOpen = useRef(true);
  useEffect(() => {
    isOpen.current = true;
    return () => {
      isOpen.current = false;
    };
  }, []);

  /** Throws what a person should be told. */
  async function save() {
    const { optionGroups } = document;
    const { item, listChanges } = savedItem(form, {
      ...place,
      id,
      nounLabel: t(`label_${noun}`),
      lists,
      optionGroups,
    });
    setSaving(true);
    try {
      await publishCatalog(putItem(document, place, item));
      await saveListPrices(id, listChanges).catch((error) =>
        toast.error(t("toast_list_prices_failed"), { description: failureText(error) }),
      );
      // What was typed while the save ran stays in the form.
      setEdited((latest) => (latest === edited ? undefined : latest));
      if (!stored && isOpen.current) show({ ...place, itemId: id });
    } finally {
      setSaving(false);
    }
  }

  return {
    form,
    isDirty: edited !== undefined || !stored,
    saving,
    save,
    revert: () => setEdited(undefined),
    edit: (changes: Partial<ItemForm>) => setEdited((latest = form) => ({ ...latest, ...changes })),
    patch: (changes: Partial<CatalogItem>) =>
      setEdited((latest = form) => ({ ...latest, item: { ...latest.item, ...changes } })),
  };
}
