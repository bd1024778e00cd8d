// The basket: the bar under the menu, and the sheet in which the guest reviews and confirms.

import { ArrowLeft, ShoppingBasket } from "lucide-react";
import { useMoney } from "@/domain/money";
import type { Charge } from "@/domain/pricing/charges";
import { useT } from "@/i18n";
import { cn, Spinner } from "@/ui";
import { GUEST_OUTLINE, GUEST_PRIMARY } from "../guest/screens";
import { type BasketLine, type FindItem, modifierRecords, type PackagingLine, unitPrice } from "./basket";
import { GuestSheet, QtyButtons } from "./item-sheet";
import { type Localize, Picture } from "./tiles";

interface BasketBarProps {
  count: number;
  total: number;
  onReview(): void;
}

export function BasketBar({ count, total, onReview }: BasketBarProps) {
  const t = useT("tessaron.kiosk");
  const money = useMoney();
  return (
    <div
      data-kiosk="basket"
      className="flex items-center gap-[1em] border-t-2 bg-surface px-[1.2em] py-[0.8em] shadow-overlay"
    >
      <ShoppingBasket className="size-[1.8em] shrink-0 text-primary" />
      {count === 0 ? (
        <p className="flex-1 text-fg-muted">{t("empty_basket")}</p>
      ) : (
        <>
          <div className="flex flex-1 flex-col leading-tight">
            <span className="font-bold">{t("items_count", { count })}</span>
            <span className="text-fg-muted">
              {t("items")} <span className="font-semibold text-fg tabular-nums">{money(total)}</span>
            </span>
          </div>
          <button
            type="button"
            data-kiosk="basket-review"
            className={cn(GUEST_PRIMARY, "text-[1.1em]")}
            onClick={onReview}
          >
            {t("review_order")}
          </button>
        </>
      )}
    </div>
  );
}

interface CartProps {
  lines: BasketLine[];
  packaging: PackagingLine[];
  charges: Charge[];
  total: number;
  find: FindItem;
  localize: Localize;
  confirming: boolean;
  onQty(key: string, qty: number): void;
  onBack(): void;
  onConfirm(): void;
}

export function Cart({
  lines,
  packaging,
  charges,
  total,
  find,
  localize,
  confirming,
  onQty,
  onBack,
  onConfirm,
}: CartProps) {
  const t = useT("tessaron.kiosk");
  const money = useMoney();
  return (
    <GuestSheet kiosk="cart" titleId="kiosk-cart-title" className="max-h-full max-w-[46em] overflow-hidden">
      <h2 id="kiosk-cart-title" className="border-b px-[1.4em] py-[1em] font-bold text-[1.6em]">
        {t("your_order")}
      </h2>
      <ul className="min-h-0 flex-1 divide-y overflow-y-auto px-[1.4em]">
        {lines.map((line) => {
          const item = find(line.brand, line.itemId);
          if (!item) return null;
          const records = modifierRecords(item, line.selection);
          return (
            <li
              key={line.key}
              data-kiosk="cart-line"
              className="flex flex-wrap items-center gap-x-[0.8em] gap-y-[0.4em] py-[0.8em]"
            >
              <Picture url={item.imageUrl} className="size-[3.6em] shrink-0 rounded-xl" />
              {/* On a narrow panel the quantity and the amount move under the name, which keeps its words. */}
              <div className="min-w-[8em] flex-1">
                <p className="font-bold leading-tight">{localize(item.name) || item.id}</p>
                {records.map((record) => (
                  <p key={`${record.groupId}/${record.modifierId}`} className="text-[0.9em] text-fg-muted">
                    {record.kind === "remove" ? `${t("no")} ${record.name}` : `+ ${record.name}`}
                  </p>
                ))}
              </div>
              <div className="ms-auto flex shrink-0 items-center gap-[0.3em]">
                <QtyButtons
                  qty={line.qty}
                  fewest={0}
                  disabled={confirming}
                  onChange={(qty) => onQty(line.key, qty)}
                />
              </div>
              <span className="w-[5em] shrink-0 text-end font-bold tabular-nums">
                {money(unitPrice(item, line.selection) * line.qty)}
              </span>
            </li>
          );
        })}
        {packaging.length > 0 && (
          <li className="py-[0.8em]">
            <p className="mb-[0.3em] font-semibold text-fg-muted">{t("packaging")}</p>
            {packaging.map(({ brand, item, qty }) => (
              <p key={`${brand}/${item.id}`} className="flex justify-between gap-[1em]">
                <span>
                  {qty}× {localize(item.name) || item.id}
                </span>
                <span className="tabular-nums">{money(item.priceMinor * qty)}</span>
              </p>
            ))}
          </li>
        )}
        {charges.length > 0 && (
          <li className="py-[0.8em] text-fg-muted">
            {charges.map((charge) => (
              <p key={charge.id} className="flex justify-between gap-[1em]">
                <span>
                  {charge.kind === "discount" ? "− " : ""}
                  {charge.label}
                </span>
                <span className="tabular-nums">
                  {charge.basis === "percent"
                    ? t("percent_rate", { rate: (charge.percentBp ?? 0) / 100 })
                    : money(charge.amountMinor ?? 0)}
                </span>
              </p>
            ))}
            <p className="mt-[0.4em] text-[0.9em]">{t("charges_later")}</p>
          </li>
        )}
      </ul>
      <div className="flex flex-col gap-[0.8em] border-t bg-surface p-[1em]">
        <p data-kiosk="cart-total" className="flex justify-between font-bold text-[1.3em]">
          <span>{t("items")}</span>
          <span className="tabular-nums">{money(total)}</span>
        </p>
        <div className="flex flex-wrap gap-[0.8em]">
          <button type="button" className={GUEST_OUTLINE} onClick={onBack}>
            <ArrowLeft className="size-[1.1em]" />
            {t("back_to_order")}
          </button>
          <button
            type="button"
            data-kiosk="confirm"
            disabled={lines.length === 0 || confirming}
            className={cn(GUEST_PRIMARY, "flex-1 text-[1.15em]")}
            onClick={onConfirm}
          >
            {confirming && <Spinner />}
            {t(confirming ? "sending" : "confirm_order")}
          </button>
        </div>
      </div>
    </GuestSheet>
  );
}
