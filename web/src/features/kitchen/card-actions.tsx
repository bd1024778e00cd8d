// The buttons at the foot of a kitchen card: details, calls, reprint, undo and the bump.

import { BellRing, Info, Printer, Undo2 } from "lucide-react";
import { useState } from "react";
import { failureText } from "@/domain/failures";
import { printerHere } from "@/domain/printing/printers";
import { services } from "@/domain/services";
import { stationName } from "@/domain/stations";
import { useT } from "@/i18n";
import { Button, Menu, MenuItem, MenuSeparator, toast } from "@/ui";
import type { CardAct } from "./act";
import { type Card, cardBump, cardDishIds, isVoided, undoUntilMs } from "./board";
import { openOrderDetails } from "./order-details";
import type { BoardContext } from "./ticket-card";
import { useStillBefore } from "./use-still-before";

const FLAG_REASONS = ["out_of_stock", "delay", "question", "come_here"] as const;

function mainBumpKey(card: Card): string {
  const many = card.dishes.filter((dish) => !isVoided(dish)).length > 1;
  if (card.lane === "scheduled" || card.lane === "new") return many ? "start_all" : "start";
  if (card.lane === "in_progress") return many ? "ready_all" : "ready";
  if (card.ticket.orderType === "dine_in") return many ? "served_all" : "served";
  return many ? "handed_over_all" : "handed_over";
}

/** Prints the card's dishes again on its station's printer, where this device drives that printer. */
function Reprint({ card, context }: { card: Card; context: BoardContext }) {
  const t = useT("tessaron.kds");
  const [busy, setBusy] = useState(false);
  const print = services.printKitchenTicket.get();
  const { ticket } = card;
  const printerId = context.stations.find(({ id }) => id === ticket.station)?.printerId;
  if (!print || !printerHere(printerId)) return null;

  const reprint = async () => {
    setBusy(true);
    try {
      const printed = await print({
        orderId: ticket.orderId,
        station: ticket.station,
        course: ticket.course,
        firedAt: ticket.firedAt,
        orderItemIds: cardDishIds(card),
      });
      if (printed) toast.success(t("reprinted"));
      else toast.error(t("reprint_failed"));
    } catch (failure) {
      toast.error(t("reprint_failed"), { description: failureText(failure) });
    } finally {
      setBusy(false);
    }
  };
  return (
    <Button variant="ghost" size="sm" icon={Printer} busy={busy} onClick={reprint}>
      {t("reprint")}
    </Button>
  );
}

interface ActionsProps {
  card: Card;
  context: BoardContext;
  /** How long a bump can be undone, in seconds. */
  graceSeconds: number;
  act: CardAct;
}

export function Actions({ card, context, graceSeconds, act }: ActionsProps) {
  const t = useT("tessaron.kds");
  const all = useT();
  const [busy, setBusy] = useState(false);
  const { ticket, lane } = card;
  const bump = cardBump(card);
  const station = stationName(context.stations, ticket.station);
  // The whole ticket goes back from its own state, timed as the master times it.
  const undoable = useStillBefore(undoUntilMs(ticket, ticket.status, graceSeconds));

  const run = async (work: () => Promise<unknown>) => {
    setBusy(true);
    await work();
    setBusy(false);
  };
  const call = (reason: (typeof FLAG_REASONS)[number]) =>
    act("ticket.flag", { ticketId: ticket.id, reason, orderItemIds: cardDishIds(card) });

  return (
    <footer className="mt-auto flex flex-col gap-2 border-t pt-2">
      <div className="flex flex-wrap items-center gap-1">
        <Button variant="ghost" size="sm" icon={Info} onClick={() => openOrderDetails(ticket.orderId)}>
          {t("order_details")}
        </Button>
        <Menu
          trigger={
            <Button variant="ghost" size="sm" icon={BellRing}>
              {t("flag_button")}
            </Button>
          }
        >
          {FLAG_REASONS.map((reason) => (
            <MenuItem key={reason} onSelect={() => call(reason)}>
              {t(`flag_reason_${reason}`, { station })}
            </MenuItem>
          ))}
          <MenuSeparator />
          <MenuItem>{all("common.cancel")}</MenuItem>
        </Menu>
        <Reprint card={card} context={context} />
        {lane !== "new" && lane !== "scheduled" && undoable && (
          <Button
            variant="ghost"
            size="sm"
            icon={Undo2}
            disabled={busy}
            onClick={() => run(() => act("ticket.revert", { ticketId: ticket.id }))}
          >
            {t("undo")}
          </Button>
        )}
      </div>
      {bump && (
        <Button size="xl" className="w-full" busy={busy} onClick={() => run(() => act("ticket.bump", bump))}>
          {t(mainBumpKey(card))}
        </Button>
      )}
    </footer>
  );
}
