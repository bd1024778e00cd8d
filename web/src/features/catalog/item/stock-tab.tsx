import { ArrowUpRight } from "lucide-react";
import { useNavigate } from "react-router";
import { exampleQuantity } from "@/domain/examples";
import { INVENTORY_PATH, stockUnitPath, useCanOpen } from "@/domain/paths";
import { useT } from "@/i18n";
import { Banner, Button, FormSection } from "@/ui";
import { ComponentsEditor } from "./components-editor";
import type { TabProps } from "./item-form";
import { useItemStock } from "./item-stock";
import { StockFigures } from "./stock-figures";

export function StockTab({ brand, form: { item }, patch }: TabProps) {
  const t = useT("tessaron.catalog.stock");
  const { units, ownUnit, tracked } = useItemStock(brand, item.id);
  const navigate = useNavigate();
  const mayOpen = useCanOpen(INVENTORY_PATH);
  const byItself = tracked ? t("regime_tracked") : t("regime_untracked");
  return (
    <>
      <Banner
        tone="neutral"
        title={item.stockComponents?.length ? t("regime_components") : byItself}
        action={
          tracked &&
          mayOpen && (
            <Button variant="outline" icon={ArrowUpRight} onClick={() => navigate(stockUnitPath(tracked.id))}>
              {t("open_unit")}
            </Button>
          )
        }
      >
        {t("acts_elsewhere")}
      </Banner>
      {tracked && <StockFigures unit={tracked} units={units ?? []} />}
      <FormSection title={t("section_components")}>
        <ComponentsEditor
          hint={t("hint", { quantity: exampleQuantity(150) })}
          ownUnit={ownUnit}
          components={item.stockComponents}
          onChange={(stockComponents) => patch({ stockComponents })}
        />
      </FormSection>
    </>
  );
}
