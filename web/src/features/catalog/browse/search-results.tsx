import { SearchX } from "lucide-react";
import { useMemo } from "react";
import { useT } from "@/i18n";
import { EmptyState, VirtualList } from "@/ui";
import { type SearchHit, searchCatalog } from "../document/search";
import { useEditor } from "../editor-context";
import { ItemRow } from "./item-row";

export function SearchResults({ query }: { query: string }) {
  const t = useT("tessaron.catalog");
  const { catalog, brandLabel } = useEditor();
  const hits = useMemo(() => searchCatalog(catalog.entries, query), [catalog, query]);
  if (hits.length === 0) return <EmptyState icon={SearchX} title={t("search_no_matches")} />;

  function noteOf({ brand, matched }: SearchHit) {
    if (matched !== "name") return `${brandLabel(brand)} · ${t(`matched_${matched}`)}`;
    return catalog.brands.length > 1 ? brandLabel(brand) : undefined;
  }

  return (
    <>
      <p className="eyebrow px-3.5 pt-3">{t("search_match_count", { count: hits.length })}</p>
      <VirtualList
        className="p-1.5"
        items={hits}
        itemKey={({ brand, item }) => `${brand}/${item.id}`}
        renderItem={(hit) => <ItemRow entry={hit} note={noteOf(hit)} />}
        rowHeightRem={2.75}
      />
    </>
  );
}
