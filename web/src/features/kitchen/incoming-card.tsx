import { useState } from "react";
import { useMoney } from "@/domain/money";
import { useSetting } from "@/domain/settings";
import { brandName } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { Button, typed } from "@/ui";
import { CustomerNote } from "./customer-note";
import type { IncomingProps } from "./incoming";
import { PlatformBadge, TestWarning, TimeLeft } from "./incoming-badges";
import { ReviewDialog } from "./review-dialog";

export function IncomingCard({ order, point, window }: IncomingProps) {
  const t = useT("tessaron.kds");
  const money = useMoney();
  const brands = useSetting(venue.brands);
  const language = useLanguage();
  const [reviewing, setReviewing] = useState(false);
  return (
    <li className="flex w-80 flex-col gap-1.5 rounded-xl border-2 border-status-info-border bg-surface p-3">
      <div className="flex flex-wrap items-center gap-2">
        <PlatformBadge order={order} />
        <TestWarning order={order} />
        {order.displayCode && <span className="font-extrabold text-title">#{order.displayCode}</span>}
        <span className="ms-auto font-bold tabular-nums">{money(order.totalMinor)}</span>
      </div>
      {order.brand && (
        <p className="text-caption text-fg-muted">{brandName(brands, order.brand, language)}</p>
      )}
      {order.customerName && <p className="font-semibold">{typed(order.customerName)}</p>}
      <ul className="text-body">
        {order.items.map((item) => (
          <li key={item.externalId}>
            {item.qty}× {item.name}
          </li>
        ))}
      </ul>
      {order.customerNote && <CustomerNote className="text-caption">{order.customerNote}</CustomerNote>}
      <div className="mt-auto flex items-center gap-2 pt-1">
        <TimeLeft order={order} window={window} />
        <Button className="ms-auto" onClick={() => setReviewing(true)}>
          {t("incoming_review")}
        </Button>
      </div>
      {reviewing && (
        <ReviewDialog order={order} point={point} window={window} onClose={() => setReviewing(false)} />
      )}
    </li>
  );
}
