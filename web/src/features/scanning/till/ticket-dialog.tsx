import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { ask, Button, Modal } from "@/ui";
import { type ScannedTicket, ticketTotal } from "../codes/ticket";

/** The lines of a ticket with their prices, and its total. */
export function TicketLines({ ticket }: { ticket: ScannedTicket }) {
  const t = useT("tessaron.scanning");
  const money = useMoney();
  return (
    <table className="w-full text-body">
      <tbody>
        {ticket.lines.map((line, at) => (
          // A ticket may hold one sku twice.
          // biome-ignore lint/suspicious/noArrayIndexKey: the lines never move
          <tr key={at} className="border-b align-top">
            <td className="py-1.5 pe-2">
              <div className="font-semibold">{line.name}</div>
              <div className="text-caption text-fg-muted">
                {line.sku}
                {line.minimumAge ? ` · ${line.minimumAge}+` : ""}
              </div>
            </td>
            <td className="py-1.5 pe-2 text-end tabular-nums">×{line.qty}</td>
            <td className="py-1.5 text-end tabular-nums">{money(line.unitPriceMinor * line.qty)}</td>
          </tr>
        ))}
        <tr className="font-bold">
          <td className="pt-2" colSpan={2}>
            {t("total")}
          </td>
          <td className="pt-2 text-end tabular-nums">{money(ticketTotal(ticket))}</td>
        </tr>
      </tbody>
    </table>
  );
}

/** Answers true when the ticket is to be added. */
export function confirmTicket(ticket: ScannedTicket): Promise<boolean | undefined> {
  return ask<boolean>((answer) => <TicketDialog ticket={ticket} answer={answer} />);
}

function TicketDialog({ ticket, answer }: { ticket: ScannedTicket; answer(add?: boolean): void }) {
  const t = useT("tessaron.scanning");
  return (
    <Modal
      title={t("confirm_title")}
      description={t("confirm_hint")}
      onInteractOutside={(event) => event.preventDefault()}
      onClose={() => answer()}
      footer={
        <>
          <Button variant="outline" size="lg" onClick={() => answer()}>
            {t("discard")}
          </Button>
          <Button size="lg" onClick={() => answer(true)}>
            {t("add_to_order")}
          </Button>
        </>
      }
    >
      <TicketLines ticket={ticket} />
      <p className="text-caption text-fg-muted">{t("scanned_from", { src: ticket.src })}</p>
    </Modal>
  );
}
