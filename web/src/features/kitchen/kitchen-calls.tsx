import { BellRing } from "lucide-react";
import { sound } from "@/domain/chimes";
import { useSetting } from "@/domain/settings";
import { stationName, stations } from "@/domain/stations";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useDomainEvent } from "@/native/events";
import { useNative } from "@/native/query";
import { Button, Modal, toast, useSingleFlight } from "@/ui";
import { type Call, calledFrom, callsTitle, dishesOf, raisedCalls, reasonText } from "./calls";

const raisedCallsQuery = {
  key: ["kitchenCalls"],
  read: async () => raisedCalls(await unwrap(commands.getKdsTickets({ includeServed: false }))),
  reloadOn: ["ticket.flagged", "ticket.flag_cleared"],
} as const;

/** While the kitchen calls, a dialog that only an answer closes. */
export function KitchenCalls() {
  const t = useT("tessaron.kds");
  const all = useSetting(stations);
  const calls = useNative(raisedCallsQuery).data ?? [];
  const { run, running } = useSingleFlight();
  useDomainEvent("ticket.flagged", () => sound("alarm"));
  if (calls.length === 0) return null;

  const answer = ({ flag }: Call) =>
    run(flag.id, async () => {
      if (await submitWithApproval("ticket.flag_clear", { flagId: flag.id }))
        toast.success(t("flag_ack_toast"));
    });

  return (
    <Modal title={callsTitle(calls, all)} onClose={() => {}} showCloseButton={false} preventOutsideClose>
      <ul className="flex flex-col gap-3">
        {calls.map((call) => {
          const dishes = dishesOf(call);
          return (
            <li
              key={call.flag.id}
              className="flex items-center gap-3 rounded-xl border border-status-warn-fg/40 p-3"
            >
              <BellRing aria-hidden className="size-6 shrink-0 text-status-warn-fg" />
              <div className="min-w-0 flex-1">
                <p className="font-bold text-title">{reasonText(call, all)}</p>
                <p className="text-fg-muted">
                  {[calledFrom(call), calls.length > 1 ? stationName(all, call.ticket.station) : ""]
                    .filter(Boolean)
                    .join(" · ")}
                </p>
                {dishes.length > 0 && <p>{t("flag_alert_dishes", { items: dishes.join(", ") })}</p>}
              </div>
              <Button
                busy={running === call.flag.id}
                disabled={running !== undefined}
                onClick={() => answer(call)}
              >
                {t("flag_alert_ack")}
              </Button>
            </li>
          );
        })}
      </ul>
    </Modal>
  );
}
