import { PackagePlus, Truck } from "lucide-react";
import { useState } from "react";
import { useModule } from "@/domain/modules";
import { outstandingMilli, purchasingQuery } from "@/domain/stock";
import { useT } from "@/i18n";
import type { PurchaseOrder, PurchasingView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { IconBadge, List, ListRow, Page, PageBody, PageHeader, Section } from "@/ui";
import { Delivery } from "./delivery";
import type { Goods } from "./delivery-lines";
import { useShelfUnits } from "./stock-count";

const WITHOUT_ORDER = "";

function goodsAwaited(book: PurchasingView, order: PurchaseOrder): Goods[] {
  return order.lines
    .map((line) => ({
      ...line,
      unit: line.measure,
      ordered: { line, outstandingMilli: outstandingMilli(book, order, line) },
    }))
    .filter(({ ordered }) => ordered.outstandingMilli > 0);
}

/** Asks what has arrived: one of the purchase orders that are still awaited, or something else. */
export function Receiving({ onBack }: { onBack(): void }) {
  const t = useT("tessaron.stock");
  const book = useNative(useModule("purchasing") ? purchasingQuery : null).data;
  const units = useShelfUnits() ?? [];
  const [chosenId, setChosenId] = useState<string>();

  const awaited = (book?.orders ?? [])
    .filter((order) => order.status === "issued" && order.ownerScope === null)
    .map((order) => ({ order, goods: book ? goodsAwaited(book, order) : [] }))
    .filter(({ goods }) => goods.length > 0);
  const chosen =
    chosenId === WITHOUT_ORDER
      ? { goods: units.map((unit) => ({ ...unit, stockUnitId: unit.id })) }
      : awaited.find(({ order }) => order.id === chosenId);
  if (chosen) return <Delivery {...chosen} onClose={() => setChosenId(undefined)} />;

  return (
    <Page>
      <PageHeader title={t("receive")} onBack={onBack} />
      <PageBody>
        {awaited.length > 0 && (
          <Section title={t("awaited")}>
            <List>
              {awaited.map(({ order, goods }) => (
                <ListRow
                  key={order.id}
                  leading={<IconBadge icon={Truck} />}
                  title={order.supplier.name}
                  description={[order.reference, t("lines_outstanding", { count: goods.length })]
                    .filter(Boolean)
                    .join(" · ")}
                  onPress={() => setChosenId(order.id)}
                />
              ))}
            </List>
          </Section>
        )}
        <List>
          <ListRow
            leading={<IconBadge icon={PackagePlus} tone="neutral" />}
            title={t("without_order")}
            onPress={() => setChosenId(WITHOUT_ORDER)}
          />
        </List>
      </PageBody>
    </Page>
  );
}
