import { useLocalized } from "@/domain/catalog/languages";
import type { CatalogSection } from "@/domain/catalog/types";
import { useT } from "@/i18n";
import { Chip, cn } from "@/ui";
import { categoryColor } from "./shelf";

/** The categories that a path of ids leads through, as far as they still exist. */
export function followPath(
  sections: readonly CatalogSection[],
  [id, ...rest]: readonly string[],
): CatalogSection[] {
  const section = sections.find((each) => each.id === id);
  return section ? [section, ...followPath(section.sections ?? [], rest)] : [];
}

interface CategoriesProps {
  sections: readonly CatalogSection[];
  path: string[];
  onChange(path: string[]): void;
  nested?: boolean;
}

/** A row of categories and, under it, the row of the chosen one's own. */
export function Categories({ sections, path, onChange, nested = false }: CategoriesProps) {
  const t = useT();
  const localized = useLocalized();
  const [chosen] = followPath(sections, path);
  if (sections.length === 0) return null;

  const chip = cn("gap-1.5 px-3", nested && "aria-pressed:bg-primary-soft aria-pressed:text-primary-fg");
  return (
    <>
      <div className="narrow:scroll-row flex max-h-[7.2rem] shrink-0 flex-wrap gap-1.5 overflow-y-auto px-4 narrow:flex-nowrap narrow:px-3">
        <Chip className={chip} selected={!chosen} onClick={() => onChange([])}>
          {t("common.all")}
        </Chip>
        {sections.map((section, position) => (
          <Chip
            key={section.id}
            className={chip}
            selected={section === chosen}
            onClick={() => onChange([section.id])}
          >
            {!nested && (
              <span
                className="size-2 rounded-full"
                style={{ background: section === chosen ? "currentColor" : categoryColor(position) }}
              />
            )}
            {localized(section.title)}
          </Chip>
        ))}
      </div>
      {chosen && (
        <Categories
          nested
          sections={chosen.sections ?? []}
          path={path.slice(1)}
          onChange={(rest) => onChange([chosen.id, ...rest])}
        />
      )}
    </>
  );
}
