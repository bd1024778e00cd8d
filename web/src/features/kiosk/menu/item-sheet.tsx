// The item sheet: the guest chooses options and a quantity, and adds the line.

import { Check, Minus, Plus, X } from "lucide-react";
import { useState } from "react";
import { isChosen, isIncluded, type Selection } from "@/domain/catalog/options";
import type { CatalogItem } from "@/domain/catalog/types";
import { useMoney, useSignedMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { AllergenMarks } from "@/parts/allergens";
import { cn } from "@/ui";
import { GUEST_OUTLINE, GUEST_PRIMARY } from "../guest/screens";
import { firstSelection, MAX_QTY, tapOption, unitPrice } from "./basket";
import { type Localize, Picture } from "./tiles";

interface ItemSheetProps {
  item: CatalogItem;
  localize: Localize;
  /** Some item of the catalog declares allergens, so silence here would read as none. */
  catalogHasAllergens: boolean;
  onAdd(selection: Selection, qty: number): void;
  onBack(): void;
}

export function ItemSheet({ item, localize, catalogHasAllergens, onAdd, onBack }: ItemSheetProps) {
  const t = useT("tessaron.kiosk");
  const money = useMoney();
  const signed = useSignedMoney();
  const [selection, setSelection] = useState(() => firstSelection(item));
  const [qty, setQty] = useState(1);
  const each = unitPrice(item, selection);
  const description = localize(item.description);
  return (
    <GuestSheet kiosk="sheet" titleId="kiosk-sheet-title" className="max-h-full max-w-[46em] overflow-hidden">
      <div className="min-h-0 flex-1 overflow-y-auto">
        <Picture url={item.imageUrl} className="aspect-[16/9] max-h-[34cqh] w-full" />
        <div className="flex flex-col gap-[1em] p-[1.4em]">
          <div className="flex items-start justify-between gap-[1em]">
            <h2
              id="kiosk-sheet-title"
              data-kiosk="sheet-title"
              className="font-bold text-[1.6em] leading-tight"
            >
              {localize(item.name) || item.id}
            </h2>
            <span className="font-bold text-[1.4em] text-primary tabular-nums">{money(item.priceMinor)}</span>
          </div>
          {description && <p className="text-fg-muted">{description}</p>}
          {item.allergens?.length ? (
            <div className="flex flex-col gap-[0.4em]">
              <p className="font-semibold text-fg-muted">{t("allergens")}</p>
              <AllergenMarks slugs={item.allergens} named />
            </div>
          ) : (
            catalogHasAllergens && <p className="text-fg-muted">{t("ask_allergens")}</p>
          )}
          {(item.modifications ?? []).map((group) => {
            const holds = group.type === "choose-any" && (group.defaults ?? []).length > 0;
            return (
              <fieldset key={group.slug} className="flex flex-col gap-[0.6em]">
                <legend className="mb-[0.5em] flex flex-wrap items-baseline gap-x-[0.5em]">
                  <span className="font-bold text-[1.15em]">{localize(group.label) || group.slug}</span>
                  <span className="text-fg-muted">
                    {t(group.type === "choose-one" ? "choose_one" : "choose_any")}
                    {holds ? t("tap_to_hold") : ""}
                  </span>
                </legend>
                <div className="grid grid-cols-[repeat(auto-fill,minmax(12em,1fr))] gap-[0.6em]">
                  {group.options.map((option) => {
                    const chosen = isChosen(selection, group, option.slug);
                    const included = isIncluded(group, option.slug);
                    const left = included && !chosen;
                    const delta = option.priceDeltaMinor ?? 0;
                    return (
                      <button
                        key={option.slug}
                        type="button"
                        aria-pressed={chosen}
                        data-state={chosen ? "checked" : "unchecked"}
                        className={cn(
                          "flex min-h-[max(3.2em,var(--kiosk-target-min,44px))] items-center gap-[0.6em] rounded-2xl border-2 px-[0.9em] text-start font-semibold transition",
                          chosen ? "border-primary bg-primary/15" : "border-border bg-surface",
                        )}
                        onClick={() => setSelection(tapOption(selection, group, option.slug))}
                      >
                        <span
                          className={cn(
                            "grid size-[1.4em] shrink-0 place-items-center border-2",
                            group.type === "choose-one" ? "rounded-full" : "rounded-md",
                            chosen
                              ? "border-primary bg-primary text-primary-contrast"
                              : "border-border-strong",
                          )}
                        >
                          {chosen && <Check className="size-[0.9em]" strokeWidth={3} />}
                        </span>
                        <span className={cn("flex-1", left && "text-fg-muted")}>
                          {left && <strong className="me-[0.3em]">{t("no")}</strong>}
                          {localize(option.label) || option.slug}
                        </span>
                        {delta !== 0 && (!included || left) && (
                          <span className="shrink-0 whitespace-nowrap text-fg-muted tabular-nums">
                            {signed(delta)}
                          </span>
                        )}
                      </button>
                    );
                  })}
                </div>
              </fieldset>
            );
          })}
        </div>
      </div>
      <div className="flex flex-wrap items-center gap-[0.8em] border-t bg-surface p-[1em]">
        <button type="button" className={GUEST_OUTLINE} onClick={onBack}>
          <X className="size-[1.1em]" />
          {t("back")}
        </button>
        <fieldset className="flex items-center gap-[0.4em]" aria-label={t("quantity")}>
          <QtyButtons large qty={qty} fewest={1} onChange={setQty} />
        </fieldset>
        <button
          type="button"
          data-kiosk="sheet-add"
          // Kept to the width of its longest word and its price, it goes under the count where they leave too little.
          className={cn(GUEST_PRIMARY, "ms-auto min-w-min flex-1 justify-between text-[1.1em]")}
          onClick={() => onAdd(selection, qty)}
        >
          <span>{t("add_to_order")}</span>
          <span className="tabular-nums">{money(each * qty)}</span>
        </button>
      </div>
    </GuestSheet>
  );
}

/** A panel over the menu, inside the screen so that skins and the floor check find it there. */
export function Layer({ children, centred = false }: { children: React.ReactNode; centred?: boolean }) {
  return (
    <div
      className={cn(
        "absolute inset-0 z-20 flex justify-center bg-black/50 landscape:items-center landscape:p-[2em]",
        centred ? "items-center p-[2em]" : "items-end",
      )}
    >
      <div className="relative flex max-h-[92%] w-full justify-center landscape:max-h-full">{children}</div>
    </div>
  );
}

/** One less and one more, with the quantity between; neither goes past `fewest` or the most a line takes. */
export function QtyButtons({
  qty,
  fewest,
  disabled = false,
  large = false,
  onChange,
}: {
  qty: number;
  fewest: number;
  disabled?: boolean;
  large?: boolean;
  onChange(qty: number): void;
}) {
  const t = useT("tessaron.kiosk");
  const icon = large ? "size-[1.1em]" : "size-[1em]";
  return (
    <>
      <button
        type="button"
        aria-label={t("one_less")}
        disabled={disabled || qty <= fewest}
        className={GUEST_OUTLINE}
        onClick={() => onChange(qty - 1)}
      >
        <Minus className={icon} />
      </button>
      <span
        className={cn(
          "text-center font-bold tabular-nums",
          large ? "min-w-[2em] text-[1.3em]" : "min-w-[1.8em]",
        )}
      >
        {qty}
      </span>
      <button
        type="button"
        aria-label={t("one_more")}
        disabled={disabled || qty >= MAX_QTY}
        className={GUEST_OUTLINE}
        onClick={() => onChange(qty + 1)}
      >
        <Plus className={icon} />
      </button>
    </>
  );
}

/** A sheet over the menu, for the guest: a dialog named by the heading with the id `titleId`. */
export function GuestSheet({
  kiosk,
  titleId,
  className,
  children,
}: {
  kiosk?: string;
  titleId: string;
  className: string;
  children: React.ReactNode;
}) {
  return (
    <Layer>
      <div
        data-kiosk={kiosk}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className={cn(
          "flex w-full flex-col rounded-t-3xl bg-surface-elevated shadow-overlay landscape:rounded-3xl",
          className,
        )}
      >
        {children}
      </div>
    </Layer>
  );
}
