import { X } from "lucide-react";
import { useState } from "react";
import { useLocalized } from "@/domain/catalog/languages";
import { type Catalog, useCatalog } from "@/domain/catalog/published";
import type { LocalizedText } from "@/domain/localized";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { RowActions } from "@/parts/row-actions";
import { List, ListRow, SearchField } from "@/ui";

const RESULTS = 8;

/** The name of an item by its "brand/id" key, or the key itself while the catalog does not hold it. */
function useItemName(): (key: string) => string {
  const catalog = useCatalog().data;
  const localized = useLocalized();
  return (key) => {
    const [brand = "", ...rest] = key.split("/");
    const entry = catalog?.find(brand, rest.join("/"));
    return entry ? localized(entry.item.name) : key;
  };
}

function searchItems(
  catalog: Catalog | undefined,
  query: string,
  name: (text: LocalizedText) => string,
): string[] {
  const wanted = query.trim().toLocaleLowerCase();
  if (!catalog || !wanted) return [];
  return catalog.entries
    .filter(({ item }) => name(item.name).toLocaleLowerCase().includes(wanted))
    .slice(0, RESULTS)
    .map(({ brand, item }) => `${brand}/${item.id}`);
}

/** An ordered list of items, each moved or taken away, with a name search to add more up to `most`. */
export function ItemKeys({
  keys,
  most,
  onChange,
}: {
  keys: readonly string[];
  most: number;
  onChange(keys: string[]): void;
}) {
  const t = useT("tessaron.kiosk_settings");
  const { viewOnly } = usePageAccess();
  const catalog = useCatalog().data;
  const localized = useLocalized();
  const name = useItemName();
  const [query, setQuery] = useState("");
  const found = searchItems(catalog, query, localized).filter((key) => !keys.includes(key));
  return (
    <div className="flex flex-col gap-2">
      {keys.length > 0 && (
        <List>
          {keys.map((key, index) => (
            <ListRow
              key={key}
              title={name(key)}
              trailing={
                !viewOnly && (
                  <RowActions
                    className="gap-1"
                    rows={keys}
                    index={index}
                    onChange={onChange}
                    labels={{ up: t("move_up"), down: t("move_down"), remove: t("take_away") }}
                    removeIcon={X}
                  />
                )
              }
            />
          ))}
        </List>
      )}
      {!viewOnly && keys.length < most && (
        <>
          <SearchField placeholder={t("find_item")} value={query} onChange={setQuery} />
          {found.length > 0 && (
            <List>
              {found.map((key) => (
                <ListRow
                  key={key}
                  title={name(key)}
                  onPress={() => {
                    onChange([...keys, key]);
                    setQuery("");
                  }}
                />
              ))}
            </List>
          )}
        </>
      )}
      {keys.length >= most && <p className="text-caption text-fg-muted">{t("at_most", { count: most })}</p>}
    </div>
  );
}
