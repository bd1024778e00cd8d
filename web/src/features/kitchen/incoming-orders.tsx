import { useAcceptWindow } from "@/domain/external-order/use-intake-settings";
import { type DecisionPoint, isDecisionPoint, useDecisionPoint } from "@/domain/stations";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { inboxQuery } from "./incoming";
import { IncomingCard } from "./incoming-card";
import { useIntakeSounds } from "./intake-sounds";

/** The platform orders waiting for this screen's answer, when the venue lets this screen give it. */
export function IncomingOrders({ station }: { station: string | undefined }) {
  const point = useDecisionPoint();
  if (!isDecisionPoint(point, station)) return null;
  return <Inbox point={point} />;
}

function Inbox({ point }: { point: DecisionPoint }) {
  const t = useT("tessaron.kds");
  const window = useAcceptWindow();
  const inbox = useNative(inboxQuery);
  const waiting = (inbox.data ?? []).filter((order) => order.status === "pending");
  useIntakeSounds(waiting, window);
  if (waiting.length === 0) return null;
  return (
    <section
      aria-label={t("incoming_title")}
      className="flex shrink-0 flex-col gap-2 border-status-info-border border-b-2 bg-status-info-surface px-4 py-2"
    >
      <h2 className="font-extrabold text-status-info-fg text-title">{t("incoming_title")}</h2>
      <ul className="flex flex-wrap gap-2">
        {waiting.map((order) => (
          <IncomingCard key={order.id} order={order} point={point} window={window} />
        ))}
      </ul>
    </section>
  );
}
