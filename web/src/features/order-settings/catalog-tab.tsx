import { fieldOf, toggleOf } from "@/domain/binding";
import { useModule } from "@/domain/modules";
import { CATALOG_VIEWS, type CatalogView } from "@/domain/orders/settings";
import { useT } from "@/i18n";
import { cn, FormRow, FormSection, Section, Segmented, SwitchRow, Tile } from "@/ui";
import type { TabProps } from "./orders-settings";

const SKETCHES: Record<CatalogView, { tiles: number; className: string }> = {
  cards: { tiles: 4, className: "grid-cols-2" },
  compact: { tiles: 12, className: "grid-cols-4" },
  list: { tiles: 5, className: "grid-cols-1" },
};

function Sketch({ view }: { view: CatalogView }) {
  const { tiles, className } = SKETCHES[view];
  return (
    <span className={cn("grid h-20 w-full gap-1", className)}>
      {[...Array(tiles).keys()].map((tile) => (
        <span key={tile} className="rounded-sm bg-fg/12" />
      ))}
    </span>
  );
}

export function CatalogTab(props: TabProps) {
  const t = useT("tessaron.orders_settings");
  const screenText = useT("tessaron.screen_prefs");
  const { draft, patch } = props;
  const { catalogView } = draft;
  const hasInventory = useModule("inventory");

  return (
    <>
      <Section title={t("layout")} description={t("layout_hint")}>
        <div className="grid gap-2 sm:grid-cols-3">
          {CATALOG_VIEWS.map((view) => (
            <Tile
              key={view}
              selected={view === catalogView}
              className="flex-col gap-1"
              onClick={() => patch({ catalogView: view })}
            >
              <Sketch view={view} />
              <span className="mt-1 font-semibold">{t(`layout_${view}`)}</span>
              <span className="text-caption text-fg-muted">{screenText(`catalog_view_hint_${view}`)}</span>
            </Tile>
          ))}
        </div>
      </Section>
      <FormSection>
        {catalogView === "cards" && (
          <SwitchRow label={t("photos")} {...toggleOf(draft, patch, "showItemPhotos")} />
        )}
        <SwitchRow
          label={t("allergen_chips")}
          hint={catalogView === "compact" ? t("allergen_chips_hint_compact") : t("allergen_chips_hint")}
          {...toggleOf(draft, patch, "showAllergenChips")}
        />
        {catalogView === "list" && (
          <SwitchRow label={t("item_code")} {...toggleOf(draft, patch, "showItemCode")} />
        )}
        <FormRow label={t("sort")}>
          <Segmented
            options={(["menu", "name"] as const).map((value) => ({ value, label: t(`sort_${value}`) }))}
            {...fieldOf(draft, patch, "itemSort")}
          />
        </FormRow>
      </FormSection>
      <FormSection title={t("details")} description={t("details_hint")}>
        <SwitchRow label={t("details_allergens")} {...toggleOf(draft, patch, "detailsAllergens")} />
        <SwitchRow
          label={t("details_stock")}
          hint={!hasInventory && t("details_stock_off")}
          {...toggleOf(draft, patch, "detailsStock")}
        />
        <SwitchRow
          label={t("details_product")}
          hint={t("details_product_hint")}
          {...toggleOf(draft, patch, "detailsProduct")}
        />
      </FormSection>
    </>
  );
}
