import { Ban, CircleCheck, FileX, Plus, Split } from "lucide-react";
import { useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { Button, EmptyState } from "@/ui";

const ENDINGS = {
  closed: { icon: CircleCheck, tone: "ok" },
  voided: { icon: Ban, tone: "danger" },
  written_off: { icon: FileX, tone: "warn" },
  split: { icon: Split, tone: "info" },
} as const;

/** Stands in the catalog's place for an order that takes nothing more. */
export function FinishedOrder({ order, onNewOrder }: { order: OrderView; onNewOrder(): void }) {
  const t = useT("tessaron.order");
  if (!(order.status in ENDINGS)) return null;
  return (
    <EmptyState
      {...ENDINGS[order.status as keyof typeof ENDINGS]}
      title={t(`finished_${order.status}`)}
      description={t("finished_hint")}
      action={
        <Button size="xl" icon={Plus} onClick={() => onNewOrder()}>
          {t("new")}
        </Button>
      }
    />
  );
}
