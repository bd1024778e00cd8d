import { Coins, Equal, ListChecks, Split } from "lucide-react";
import { useState } from "react";
import { fiscalPath } from "@/domain/fiscal";
import { registeringPath } from "@/domain/fiscal-device/configuration";
import { useMoney } from "@/domain/money";
import { submitOnOrder } from "@/domain/orders/submit";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import type { ChildDraft, OrderView } from "@/native/bindings.gen";
import { EmptyState, Page, PageHeader, Tabs } from "@/ui";
import { SplitByAmount } from "./split-by-amount";
import { SplitByItem } from "./split-by-item";
import { SplitEvenly } from "./split-evenly";

const WAYS_TO_SPLIT = {
  evenly: { icon: Equal, Tab: SplitEvenly },
  by_amount: { icon: Coins, Tab: SplitByAmount },
  by_item: { icon: ListChecks, Tab: SplitByItem },
};

type Way = keyof typeof WAYS_TO_SPLIT;

interface SplitViewProps {
  order: OrderView;
  onBack(): void;
  onSplit(firstChildId: string): void;
}

export function SplitView({ order, onBack, onSplit }: SplitViewProps) {
  const t = useT("tessaron.split");
  const money = useMoney();
  // A pending path, or a device of another country's, registers nothing, and splitting stays open there.
  const registersSales =
    registeringPath(useSetting(fiscalPath), useSetting(venue.country) || undefined) !== "none";
  const [way, setWay] = useState<Way>("evenly");
  const { Tab } = WAYS_TO_SPLIT[way];

  async function split(children: ChildDraft[]) {
    const outcome = await submitOnOrder("order.split_orders", { orderId: order.id, children });
    const firstChildId = outcome?.events.find(({ type }) => type === "order.opened")?.orderId;
    if (firstChildId) onSplit(firstChildId);
  }

  const tabs = Object.entries(WAYS_TO_SPLIT).map(([value, { icon }]) => ({
    value: value as Way,
    icon,
    label: t(value),
  }));
  return (
    <Page role="region" aria-label={t("title")}>
      <PageHeader
        title={t("title")}
        description={t("total", { amount: money(order.totalMinor, order) })}
        onBack={onBack}
      />
      {registersSales ? (
        <EmptyState icon={Split} title={t("fiscal_refusal")} />
      ) : (
        <Tabs className="min-h-0 flex-1 px-5 pb-3 narrow:px-3" tabs={tabs} value={way} onChange={setWay}>
          <Tab order={order} onSplit={split} />
        </Tabs>
      )}
    </Page>
  );
}
