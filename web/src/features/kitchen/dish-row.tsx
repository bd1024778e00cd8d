import { quantityText } from "@/domain/measures";
import { useSetting } from "@/domain/settings";
import { brandColor, brandName } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import type { KdsTicketView } from "@/native/bindings.gen";
import { Button, cn } from "@/ui";
import { actAsKitchen, type CardAct } from "./act";
import { type Dish, isVoided, nextState, undoUntilMs } from "./board";
import { CatalogMatch } from "./catalog-match";
import { useStillBefore } from "./use-still-before";
import { askWeight } from "./weight-prompt";

interface DishRowProps {
  ticket: KdsTicketView;
  dish: Dish;
  /** Its own bump button: pointless on a card of one dish, whose main button does the same. */
  ownBump: boolean;
  size: string;
  /** How long a bump can be undone, in seconds. */
  graceSeconds: number;
  act: CardAct;
}

/** One dish: how much, what, how it is made, and what the cook can do with it alone. */
export function DishRow({ ticket, dish, ownBump, size, graceSeconds, act }: DishRowProps) {
  const t = useT("tessaron.kds");
  const order = useT("tessaron.order");
  const voided = isVoided(dish);
  const done = dish.kitchenState === "ready" || dish.kitchenState === "served";
  const to = nextState(dish.kitchenState);
  const undoable = useStillBefore(undoUntilMs(dish, dish.kitchenState, graceSeconds));

  const bump = () =>
    to && act("ticket.bump_item", { ticketId: ticket.id, orderItemId: dish.orderItemId, to });
  const undo = () => act("ticket.revert", { ticketId: ticket.id, orderItemId: dish.orderItemId });

  return (
    // The name keeps the width of a few words of its own size; what the cook can do moves under it rather
    // than squeeze it.
    <li className={cn("flex flex-wrap items-start gap-x-2 gap-y-1 py-1.5", done && !voided && "opacity-65")}>
      <BrandDot brand={dish.brand} />
      <Amount ticket={ticket} dish={dish} size={size} />
      <div className={cn("min-w-0 flex-[1_1_8em] break-words", size, voided && "text-fg-muted line-through")}>
        <p className="font-semibold">
          {dish.name}
          {dish.toGo && ticket.orderType === "dine_in" && (
            <span className="ms-2 rounded-md bg-status-info-surface px-1.5 align-middle font-bold text-caption text-status-info-fg">
              {order("to_go_badge")}
            </span>
          )}
        </p>
        {ticket.source !== "pos" && !voided && (
          <CatalogMatch brand={dish.brand} catalogItemId={dish.catalogItemId} />
        )}
        <Modifiers dish={dish} />
        {dish.note && (
          // An allergy is read from across the pass: as large as the dish, upright, ink against paper.
          <p className={cn("mt-1 w-fit rounded-md bg-fg px-2 py-0.5 font-bold text-surface", size)}>
            — {dish.note}
          </p>
        )}
      </div>
      {!voided && (
        <div className="ms-auto flex max-w-full flex-wrap items-center justify-end gap-1.5">
          {dish.kitchenState === "in_progress" && (
            <span className="font-semibold text-caption text-status-info-fg">{t("item_cooking_mark")}</span>
          )}
          {dish.kitchenState === "ready" && (
            <span className="font-semibold text-caption text-status-ok-fg">{t("item_ready_mark")}</span>
          )}
          {ownBump && (dish.kitchenState === "new" || dish.kitchenState === "in_progress") && (
            <Button size="sm" variant="outline" onClick={bump}>
              {t(dish.kitchenState === "new" ? "start" : "ready")}
            </Button>
          )}
          {(dish.kitchenState === "in_progress" || dish.kitchenState === "ready") && undoable && (
            <Button size="sm" variant="ghost" onClick={undo}>
              {t("undo")}
            </Button>
          )}
        </div>
      )}
    </li>
  );
}

function BrandDot({ brand }: { brand: string }) {
  const brands = useSetting(venue.brands);
  const language = useLanguage();
  if (brands.length < 2) return null;
  const name = brand ? brandName(brands, brand, language) : "—";
  return (
    <span
      role="img"
      aria-label={name}
      title={name}
      className="mt-2 size-3 shrink-0 rounded-full"
      style={{ backgroundColor: brand ? brandColor(brands, brand) : "transparent" }}
    />
  );
}

/** A weighed dish is weighed again by a tap on its weight, unless it is gone or served. */
function Amount({ ticket, dish, size }: { ticket: KdsTicketView; dish: Dish; size: string }) {
  const t = useT("tessaron.kds");
  const className = cn("min-w-10 shrink-0 font-bold tabular-nums", size);
  if (!dish.measure) return <span className={className}>{dish.qty}×</span>;

  const amount = quantityText(dish.qtyMilli, dish.measure);
  if (isVoided(dish) || dish.kitchenState === "served") return <span className={className}>{amount}</span>;
  const reweigh = async () => {
    const qtyMilli = await askWeight(dish);
    if (qtyMilli !== undefined && qtyMilli !== dish.qtyMilli)
      await actAsKitchen("ticket.reweigh", { ticketId: ticket.id, orderItemId: dish.orderItemId, qtyMilli });
  };
  return (
    <button
      type="button"
      aria-label={`${t("reweigh")}: ${amount}`}
      className={cn(className, "-my-1 min-h-11 rounded-lg border border-border-strong px-2 hover:bg-fg/7")}
      onClick={reweigh}
    >
      {amount}
    </button>
  );
}

function Modifiers({ dish }: { dish: Dish }) {
  const t = useT("tessaron.order");
  if (dish.modifiers.length === 0) return null;
  return (
    <ul className="text-body">
      {dish.modifiers.map((modifier) =>
        modifier.kind === "remove" ? (
          <li key={modifier.id} className="font-extrabold text-status-danger-fg uppercase">
            {t("no_prefix")} {modifier.name}
          </li>
        ) : (
          <li key={modifier.id}>+ {modifier.name}</li>
        ),
      )}
    </ul>
  );
}
