// What a waiting platform order shows beside its number, on its card and in its review.

import { Store, TriangleAlert } from "lucide-react";
import { useNow } from "@/domain/dates";
import { type AcceptWindow, answerDeadline } from "@/domain/external-order/intake-config";
import { platformLabel } from "@/domain/external-order/platform-label";
import { useT } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { Badge, cn } from "@/ui";
import { timeLeft } from "./external-order-rules";
import { isStoreListing } from "./incoming";

export function PlatformBadge({ order }: { order: ExternalOrderView }) {
  return (
    <Badge tone="info" icon={isStoreListing(order) ? Store : undefined}>
      {order.platformBrand?.name ?? platformLabel(order.platform)}
    </Badge>
  );
}

export function TestWarning({ order }: { order: ExternalOrderView }) {
  const t = useT("tessaron.delivery");
  if (!order.isTest) return null;
  return (
    <Badge tone="danger" icon={TriangleAlert}>
      {t("test_order")}
    </Badge>
  );
}

export function TimeLeft({ order, window }: { order: ExternalOrderView; window: AcceptWindow }) {
  const t = useT("tessaron.kds");
  const nowMs = useNow(1_000);
  const deadline = answerDeadline(order, window);
  if (!deadline) return null;
  const venue = deadline.source === "venue";
  const passed = Date.parse(deadline.at) <= nowMs;
  const time = timeLeft(deadline, nowMs);
  const key = passed
    ? venue
      ? "incoming_overdue_venue"
      : "incoming_overdue"
    : venue
      ? "incoming_deadline_venue"
      : "incoming_deadline";
  return (
    <span className={cn("font-bold tabular-nums", passed && "text-status-danger-fg")}>
      {t(key, { time })}
    </span>
  );
}
