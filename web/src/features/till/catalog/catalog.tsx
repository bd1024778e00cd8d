import { BookOpen, SearchX } from "lucide-react";
import { memo, type ReactNode, useCallback, useMemo, useState } from "react";
import { useLocalized } from "@/domain/catalog/languages";
import { type CatalogEntry, useCatalog } from "@/domain/catalog/published";
import type { CatalogSection } from "@/domain/catalog/types";
import { failureText } from "@/domain/failures";
import { type CatalogView, ordering } from "@/domain/orders/settings";
import { useSetting } from "@/domain/settings";
import { brandName } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { EmptyState, ErrorState, LoadingState, SearchField, Segmented, useClearOfNotices } from "@/ui";
import type { Sale } from "../use-sale";
import { Categories, followPath } from "./categories";
import { ItemGrid } from "./item-grid";
import { inCategory, matching, stockShelf } from "./shelf";

const NONE: never[] = [];

/** The brand whose catalog is showing. */
export function useBrandChoice() {
  const all = useSetting(venue.brands);
  const [chosen, choose] = useState<string>();
  const brand = (all.find(({ slug }) => slug === chosen) ?? all[0])?.slug ?? "";
  return useMemo(() => ({ all, choose, brand }), [all, brand]);
}

interface CatalogProps {
  sale: Sale;
  brands: ReturnType<typeof useBrandChoice>;
  onPick(entry: CatalogEntry): void;
  /** Overrides the device's and the venue's choice. */
  view?: CatalogView;
  actions?: ReactNode;
}

export function Catalog({ sale, brands, onPick, view, actions }: CatalogProps) {
  const t = useT("tessaron.order");
  const { data: catalog, error, refetch } = useCatalog();
  const localized = useLocalized();
  const language = useLanguage();
  const sortLanguage = useSetting(ordering.itemSort) === "name" ? language : undefined;
  const [path, setPath] = useState<string[]>([]);
  const [typed, setTyped] = useState("");
  const query = typed.trim();

  const { brand } = brands;
  const sections = catalog?.brands.find((each) => each.brand === brand)?.sections ?? NONE;
  const category = followPath(sections, path).at(-1);
  const shelf = useMemo(
    () => (catalog ? stockShelf(catalog, localized, sortLanguage) : []),
    [catalog, localized, sortLanguage],
  );
  const items = useMemo(
    () => (query ? matching(shelf, query) : inCategory(shelf, brand, category)),
    [shelf, query, brand, category],
  );

  const browse = useCallback((nextPath: string[]) => {
    setTyped("");
    setPath(nextPath);
  }, []);

  const clear = useClearOfNotices<HTMLElement>();

  function body() {
    if (!catalog)
      return error ? <ErrorState message={failureText(error)} onRetry={refetch} /> : <LoadingState />;
    if (items.length > 0) {
      return <ItemGrid items={items} sale={sale} view={view} onPick={onPick} />;
    }
    if (query) return <EmptyState icon={SearchX} title={t("no_match", { query })} />;
    return (
      <EmptyState
        icon={BookOpen}
        title={t("nothing_here")}
        description={!category && t("nothing_here_hint")}
      />
    );
  }

  return (
    <section
      {...clear}
      aria-label={t("catalog")}
      className="flex min-h-0 flex-1 flex-col gap-2 pt-3 transition-[margin] duration-200"
    >
      <Browsing
        typed={typed}
        onType={setTyped}
        brands={brands}
        sections={sections}
        path={query ? NONE : path}
        onBrowse={browse}
        actions={actions}
      />
      <div className="flex min-h-0 flex-1 flex-col px-4 narrow:px-3">{body()}</div>
    </section>
  );
}

interface BrowsingProps {
  typed: string;
  onType(typed: string): void;
  brands: ReturnType<typeof useBrandChoice>;
  sections: readonly CatalogSection[];
  path: string[];
  onBrowse(path: string[]): void;
  actions: ReactNode;
}

/** The search, the brands and the categories, which a change to the order leaves as they are. */
const Browsing = memo(function Browsing({
  typed,
  onType,
  brands,
  sections,
  path,
  onBrowse,
  actions,
}: BrowsingProps) {
  const t = useT("tessaron.order");
  const language = useLanguage();
  return (
    <>
      <div className="flex shrink-0 flex-wrap gap-2 px-4 narrow:px-3">
        <SearchField
          className="w-auto flex-1 basis-48"
          placeholder={t("search")}
          value={typed}
          onChange={onType}
        />
        {brands.all.length > 1 && (
          <Segmented
            aria-label={t("brand")}
            options={brands.all.map(({ slug }) => ({
              value: slug,
              label: brandName(brands.all, slug, language),
            }))}
            value={brands.brand}
            onChange={(slug) => {
              brands.choose(slug);
              onBrowse([]);
            }}
          />
        )}
        {actions}
      </div>
      <Categories sections={sections} path={path} onChange={onBrowse} />
    </>
  );
});
