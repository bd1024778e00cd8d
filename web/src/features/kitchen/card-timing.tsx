// When a card is wanted and when it starts, and the lead time of a pre-order from a platform.

import { dates } from "@/domain/dates";
import { useSetting } from "@/domain/settings";
import { brandName } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import type { KdsTicketView } from "@/native/bindings.gen";
import { Badge, Button, cn, Menu, MenuItem, toast } from "@/ui";
import { actAsKitchen } from "./act";
import { type Card, prepLeadMinutes, startsAtMs } from "./board";
import { externalOrderOf } from "./card-platform";
import { countdown, leadChoices, promisedAtMs } from "./describe";
import type { BoardContext } from "./ticket-card";

/** When a pre-order is wanted and starts, and how long a platform was promised. */
export function Timing({ card, context, nowMs }: { card: Card; context: BoardContext; nowMs: number }) {
  const t = useT("tessaron.kds");
  const brands = useSetting(venue.brands);
  const language = useLanguage();
  const { ticket } = card;
  const time = (ms: number) => dates().time(new Date(ms).toISOString());
  const promisedMs = ticket.platform ? promisedAtMs(ticket) : undefined;
  const wantedMs = ticket.scheduledFor ? Date.parse(ticket.scheduledFor) : undefined;
  const startMs = startsAtMs(ticket, context.defaultLeadMinutes);
  const brand = ticket.platform ? ticket.items.find((dish) => dish.brand)?.brand : undefined;
  const left =
    promisedMs === undefined || Number.isNaN(promisedMs) ? undefined : countdown(promisedMs, nowMs);

  if (!wantedMs && !ticket.platform) return null;
  return (
    <div className="flex flex-col gap-1 text-body">
      {wantedMs !== undefined && !Number.isNaN(wantedMs) && (
        <p className="font-semibold">{t("preorder_wanted", { time: time(wantedMs) })}</p>
      )}
      {ticket.platform && (
        <p className="flex flex-wrap items-center gap-x-1">
          {brand && <Badge className="me-1">{brandName(brands, brand, language)}</Badge>}
          {left && promisedMs !== undefined && (
            <>
              <span>{t("ready_by", { time: time(promisedMs) })}</span>
              <span> · </span>
              <span className={cn("font-bold", left.over && "text-status-danger-fg")}>{left.text}</span>
            </>
          )}
        </p>
      )}
      {card.lane === "scheduled" && startMs !== undefined && (
        <div className="flex flex-wrap items-center gap-2">
          <span className="font-semibold">{t("starts_at", { time: time(startMs) })}</span>
          <LeadChoice ticket={ticket} current={prepLeadMinutes(ticket, context.defaultLeadMinutes)} />
        </div>
      )}
    </div>
  );
}

function LeadChoice({ ticket, current }: { ticket: KdsTicketView; current: number }) {
  const t = useT("tessaron.kds");
  const all = useT();
  const choose = async (prepLeadMinutes: number) => {
    const externalOrderId = await externalOrderOf(ticket).catch(() => undefined);
    if (!externalOrderId) return void toast.error(all("tessaron.orders.detail_load_failed"));
    await actAsKitchen("external_order.set_prep_lead", { externalOrderId, prepLeadMinutes });
  };
  return (
    <Menu
      trigger={
        <Button
          size="sm"
          variant="outline"
          aria-label={`${t("prep_lead")}: ${t("prep_lead_minutes", { count: current })}`}
        >
          {t("prep_lead_minutes", { count: current })}
        </Button>
      }
    >
      {leadChoices(current).map((minutes) => (
        <MenuItem key={minutes} checked={minutes === current} onSelect={() => choose(minutes)}>
          {t("prep_lead_minutes", { count: minutes })}
        </MenuItem>
      ))}
    </Menu>
  );
}
