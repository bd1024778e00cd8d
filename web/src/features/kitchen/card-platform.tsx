// What a card of a platform's order asks of the platform.

import { useState } from "react";
import { dates } from "@/domain/dates";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type KdsTicketView } from "@/native/bindings.gen";
import { Button, toast } from "@/ui";
import { actAsKitchen } from "./act";
import type { Card } from "./board";
import { supportsAlmostReady } from "./describe";

/** The platform order whose local order the ticket belongs to. Read when it is needed, never the whole inbox. */
export async function externalOrderOf(ticket: KdsTicketView): Promise<string | undefined> {
  const order = await unwrap(commands.getOrder(ticket.orderId));
  return order?.externalRef ?? undefined;
}

/** Tells a platform that the order is almost ready, once. */
export function AlmostReady({ card }: { card: Card }) {
  const t = useT("tessaron.delivery");
  const all = useT();
  const [busy, setBusy] = useState(false);
  const { ticket } = card;
  if (card.lane === "ready" || !supportsAlmostReady(ticket.platform)) return null;
  const sentAt = ticket.readySoon?.sentAt;
  if (sentAt)
    return (
      <p className="text-caption text-fg-muted">{t("ready_soon_sent", { time: dates().time(sentAt) })}</p>
    );

  const send = async () => {
    setBusy(true);
    const externalOrderId = await externalOrderOf(ticket).catch(() => undefined);
    if (externalOrderId) await actAsKitchen("external_order.request_ready_soon", { externalOrderId });
    else toast.error(all("tessaron.orders.detail_load_failed"));
    setBusy(false);
  };
  return (
    <div className="flex flex-col gap-1">
      {ticket.readySoon?.error && (
        <p className="text-caption text-status-danger-fg">{ticket.readySoon.error}</p>
      )}
      <Button size="sm" variant="outline" busy={busy} className="self-start" onClick={send}>
        {t("ready_soon_button")}
      </Button>
    </div>
  );
}
