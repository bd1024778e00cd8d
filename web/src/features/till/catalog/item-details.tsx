import { Flame } from "lucide-react";
import { useLocalized } from "@/domain/catalog/languages";
import type { CatalogItem } from "@/domain/catalog/types";
import { useModule } from "@/domain/modules";
import { ordering } from "@/domain/orders/settings";
import { usePicture } from "@/domain/pictures";
import type { PriceList } from "@/domain/pricing/price-lists";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { AllergenMarks } from "@/parts/allergens";
import { Badge, Section, Sheet } from "@/ui";
import { ItemStock } from "./item-stock";
import { usePriceText } from "./price-text";
import { ProductFacts } from "./product-facts";
import type { ShelfItem } from "./shelf";

interface ItemDetailsProps {
  entry: ShelfItem;
  priceList: PriceList | undefined;
  onClose(): void;
}

/** What staff may be asked about an item. */
export function ItemDetails({ entry, priceList, onClose }: ItemDetailsProps) {
  const { item, name } = entry;
  const description = useLocalized()(item.description);
  const photo = usePicture(item.imageUrl, "full");
  const priceText = usePriceText(priceList);
  const showsAllergens = useSetting(ordering.detailsAllergens);
  const keepsStock = useModule("inventory");
  const showsStock = useSetting(ordering.detailsStock) && keepsStock;
  const showsProduct = useSetting(ordering.detailsProduct);

  return (
    <Sheet title={name} description={priceText(item)} onClose={onClose}>
      {photo && <img src={photo} alt="" className="max-h-64 w-full shrink-0 rounded-xl object-cover" />}
      {description && <p>{description}</p>}
      {showsAllergens && <Allergens item={item} />}
      {showsStock && <ItemStock entry={entry} />}
      {showsProduct && <ProductFacts entry={entry} priceList={priceList} />}
    </Sheet>
  );
}

function Allergens({ item: { allergens, spiceLevel } }: { item: CatalogItem }) {
  const t = useT("tessaron.order");
  return (
    <Section title={t("details_allergens")}>
      {allergens?.length ? (
        <AllergenMarks slugs={allergens} named />
      ) : (
        <p className="text-fg-muted">{t("details_no_allergens")}</p>
      )}
      {spiceLevel ? (
        <Badge tone="danger" icon={Flame}>
          {t(`spice_${Math.min(3, spiceLevel)}`)}
        </Badge>
      ) : null}
    </Section>
  );
}
