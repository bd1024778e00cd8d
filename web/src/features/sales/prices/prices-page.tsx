import { BookOpen, Tags } from "lucide-react";
import { useState } from "react";
import { useCatalog } from "@/domain/catalog/published";
import { type PriceList, priceLists } from "@/domain/pricing/price-lists";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { PageLink } from "@/parts/page-link";
import { AddButton, Badge, FormSection, IconBadge, ListRow, LoadingState } from "@/ui";
import { PriceListDialog } from "./price-list-dialog";
import { PricingRules } from "./pricing-rules";

function PriceListRow({
  list,
  itemIds,
  onPress,
}: {
  list: PriceList;
  itemIds: Set<string>;
  onPress(): void;
}) {
  const t = useT("tessaron.catalog.price_lists");
  const { currency, adjustBp = 0 } = list;
  const priced = Object.keys(list.prices);
  const orphans = priced.filter((id) => !itemIds.has(id)).length;

  function theRest() {
    if (currency) return t("fact_fixed_only");
    if (adjustBp === 0) return t("fact_rest_at_base");
    return t(adjustBp > 0 ? "fact_markup" : "fact_markdown", { percent: Math.abs(adjustBp) / 100 });
  }

  const facts = [t("fact_own_prices", { count: priced.length - orphans }), theRest()];
  if (orphans > 0) facts.push(t("fact_orphans", { count: orphans }));
  return (
    <ListRow
      leading={<IconBadge icon={Tags} />}
      title={list.name}
      description={facts.join(" · ")}
      trailing={currency && <Badge>{t("priced_in", { currency })}</Badge>}
      onPress={onPress}
    />
  );
}

export function PricesPage() {
  const t = useT("tessaron.catalog.price_lists");
  const { lists } = useSetting(priceLists);
  const currency = useSetting(venue.currency);
  const { data: catalog, isPending } = useCatalog();
  const [editing, setEditing] = useState<{ list?: PriceList }>();
  if (isPending) return <LoadingState />;

  const entries = catalog?.entries ?? [];
  const itemIds = new Set(entries.map(({ item }) => item.id));
  return (
    <>
      <FormSection
        title={t("title")}
        description={t("intro")}
        actions={<AddButton onClick={() => setEditing({})}>{t("add_button")}</AddButton>}
      >
        <ListRow
          leading={<IconBadge icon={BookOpen} tone="neutral" />}
          title={t("base_name")}
          description={t("base_fact_items", { count: entries.length, currency })}
          trailing={<PageLink page="catalog">{t("base_fact_where")}</PageLink>}
        />
        {lists.map((list) => (
          <PriceListRow key={list.id} list={list} itemIds={itemIds} onPress={() => setEditing({ list })} />
        ))}
      </FormSection>
      <PricingRules lists={lists.filter((list) => (list.currency ?? currency) === currency)} />
      {editing && <PriceListDialog list={editing.list} onClose={() => setEditing(undefined)} />}
    </>
  );
}
