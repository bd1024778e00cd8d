import { useRef } from "react";
import { useSetting } from "@/domain/settings";
import { useQuietWhile } from "@/domain/update/quiet";
import { orderDisplay } from "../settings";
import { OrderScreen } from "./order-screen";
import { phaseOf } from "./shown";
import { useGuestScroll, useMirroredOrder, useShowingReport } from "./use-mirror";

/** The customer order display of the terminal `sourceId`. */
export function OrderDisplay({ sourceId }: { sourceId: string | undefined }) {
  const settings = useSetting(orderDisplay);
  const order = useMirroredOrder(sourceId, settings);
  const list = useRef<HTMLOListElement>(null);
  useShowingReport(order?.id);
  useQuietWhile(phaseOf(order) === "idle");
  useGuestScroll(list, sourceId, order);
  return <OrderScreen order={order} settings={settings} listRef={list} />;
}
