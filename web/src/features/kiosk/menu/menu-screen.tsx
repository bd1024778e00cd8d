// The touch menu: a header, the menu's entries, an entry's items, the basket bar, and what opens over them.

import { ArrowLeft, Globe, RotateCcw, ShoppingBag, Utensils } from "lucide-react";
import { useMemo, useState } from "react";
import type { Selection } from "@/domain/catalog/options";
import type { KioskLook } from "@/domain/kiosk-skin";
import { useT } from "@/i18n";
import type { KioskConfig, OrderKind } from "@/native/bindings.gen";
import { cn } from "@/ui";
import { useGuest, useGuestActions } from "../guest/guest-store";
import type { WeekMoment } from "../guest/hours";
import type { KioskData } from "../guest/kiosk-data";
import {
  GUEST_BUTTON,
  GUEST_OUTLINE,
  GUEST_PRIMARY,
  LanguageButtons,
  nativeName,
  useAfter,
} from "../guest/screens";
import { basketTotal, itemCount, packagingLines } from "./basket";
import { BasketBar, Cart } from "./cart";
import { GuestSheet, ItemSheet } from "./item-sheet";
import type { MenuItem } from "./menu";
import { findSuggestion, placesOf } from "./suggestions";
import { EntryTile, ItemTile, type Localize } from "./tiles";

interface MenuScreenProps {
  data: KioskData & { config: KioskConfig };
  look: KioskLook;
  now: WeekMoment;
  localize: Localize;
  /** The kinds this kiosk sells; more than one puts the chosen one in the header. */
  kinds: OrderKind[];
  onConfirm(): void;
}

export function MenuScreen({ data, look, now, localize, kinds, onConfirm }: MenuScreenProps) {
  const t = useT("tessaron.kiosk");
  const menu = data.menu;
  const { basket, page, layer, orderKind, confirming, offered } = useGuest((guest) => guest);
  const actions = useGuestActions();
  const compact = data.config.tileSize === "compact";
  const packaging = useMemo(
    () => (orderKind === "take_away" && data.packaging ? packagingLines(basket, data.find) : []),
    [orderKind, data.packaging, basket, data.find],
  );
  const total = basketTotal(basket, packaging, data.find);
  const entry = menu?.entries.find(({ key }) => key === page);
  const hasAllergens = useMemo(
    () => [...(menu?.shown.values() ?? [])].some(({ item }) => item.allergens?.length),
    [menu],
  );
  const channel = orderKind === "dine_in" ? "dine_in" : "takeaway";
  const charges = data.charges.filter(({ channels }) => channels.length === 0 || channels.includes(channel));

  const open = (item: MenuItem, from: "menu" | "after_add" | "checkout" = "menu") =>
    actions.openLayer({ kind: "sheet", itemKey: item.key, from });

  const offer = (timing: "after_add" | "checkout", itemKeys: string[], basketNow = basket) => {
    if (!menu || offered.includes(timing)) return false;
    const places = placesOf(menu, itemKeys);
    const suggestion = findSuggestion(data.config.suggestions, timing, places, menu, basketNow, now);
    if (!suggestion) return false;
    actions.markOffered(timing);
    actions.openLayer({ kind: "suggestion", suggestion, timing });
    return true;
  };

  const added = (
    item: MenuItem,
    from: "menu" | "after_add" | "checkout",
    selection: Selection,
    qty: number,
  ) => {
    actions.add({ brand: item.brand, itemId: item.item.id, selection, qty });
    actions.closeLayer();
    const basketNow = [...basket, { key: "", brand: item.brand, itemId: item.item.id, selection, qty }];
    if (from === "checkout") actions.openLayer({ kind: "cart" });
    else if (from === "menu") offer("after_add", [item.key], basketNow);
  };

  const confirm = () => {
    const keys = basket.map(({ brand, itemId }) => `${brand}/${itemId}`);
    if (!offer("checkout", keys)) onConfirm();
  };

  const tile = (item: MenuItem, from: "menu" | "after_add" | "checkout" = "menu") => (
    <ItemTile
      key={item.key}
      entry={item}
      localize={localize}
      now={now}
      compact={compact}
      price={item.item.priceMinor}
      onOpen={() => open(item, from)}
    />
  );
  const grid = cn(
    "grid gap-[0.9em]",
    compact
      ? "grid-cols-[repeat(auto-fill,minmax(10em,1fr))]"
      : "grid-cols-[repeat(auto-fill,minmax(13em,1fr))]",
  );

  return (
    <div className="relative flex h-full min-h-0 flex-col">
      {look.pictures.orderingBackground && (
        <img
          src={look.pictures.orderingBackground}
          alt=""
          className="-z-10 absolute inset-0 size-full object-cover opacity-20"
        />
      )}
      <Header
        kinds={kinds}
        orderKind={orderKind}
        languages={data.languages}
        emptyBasket={basket.length === 0}
      />
      <div className="flex min-h-0 flex-1 landscape:flex-row portrait:flex-col">
        {menu && menu.entries.length > 0 && (
          <nav className="flex shrink-0 gap-[0.5em] overflow-auto border-border bg-surface/60 p-[0.8em] landscape:w-[15em] landscape:flex-col landscape:border-e-2 portrait:border-b-2">
            {[
              { key: undefined, title: t("all_categories") },
              ...menu.entries.map((each) => ({ key: each.key, title: localize(each.title) || each.key })),
            ].map(({ key, title }) => (
              <button
                key={key ?? "all"}
                type="button"
                aria-pressed={page === key}
                data-state={page === key ? "active" : "inactive"}
                className={cn(
                  GUEST_BUTTON,
                  "shrink-0 justify-start text-start",
                  page === key ? "bg-primary text-primary-contrast" : "bg-transparent text-fg",
                )}
                onClick={() => actions.openPage(key)}
              >
                {title}
              </button>
            ))}
          </nav>
        )}
        <main className="min-h-0 flex-1 overflow-y-auto p-[1.2em]">
          {!menu || menu.entries.length === 0 ? (
            <p className="py-[4em] text-center font-semibold text-[1.3em] text-fg-muted">
              {t("nothing_to_order")}
            </p>
          ) : entry ? (
            <div className="flex flex-col gap-[1.2em]">
              <div className="flex flex-wrap items-center gap-[0.8em]">
                <button type="button" className={GUEST_OUTLINE} onClick={() => actions.openPage(undefined)}>
                  <ArrowLeft className="size-[1.1em]" />
                  {t("all_categories")}
                </button>
                <h1 className="font-bold text-[1.8em]">{localize(entry.title) || entry.key}</h1>
              </div>
              <div data-kiosk="item-grid" className="flex flex-col gap-[1.4em]">
                {entry.groups.map((group) => (
                  <section key={group.id} className="flex flex-col gap-[0.7em]">
                    {group.title && (
                      <h2 className="font-bold text-[1.3em] text-fg-muted">{localize(group.title)}</h2>
                    )}
                    <div className={grid}>{group.items.map((item) => tile(item))}</div>
                  </section>
                ))}
              </div>
              {entry.withheld > 0 && <p className="text-fg-muted">{t("counter_only")}</p>}
            </div>
          ) : (
            <div className="flex flex-col gap-[1.4em]">
              {menu.featured.length > 0 && (
                <section className="flex flex-col gap-[0.7em]">
                  <h2 className="font-bold text-[1.4em]">{t("our_picks")}</h2>
                  <div className={grid}>{menu.featured.map((item) => tile(item))}</div>
                </section>
              )}
              <section className="flex flex-col gap-[0.7em]">
                <h1 className="sr-only">{t("what_would_you_like")}</h1>
                <div data-kiosk="category-grid" className={grid}>
                  {menu.entries.map((each) => (
                    <EntryTile
                      key={each.key}
                      entry={each}
                      localize={localize}
                      fallback={look.pictures.categoryFallback}
                      compact={compact}
                      onOpen={() => actions.openPage(each.key)}
                    />
                  ))}
                </div>
              </section>
            </div>
          )}
        </main>
      </div>
      <BasketBar
        count={itemCount(basket)}
        total={total}
        onReview={() => actions.openLayer({ kind: "cart" })}
      />

      {layer.kind === "sheet" && menu?.shown.get(layer.itemKey) && (
        <ItemSheet
          key={layer.itemKey}
          item={(menu.shown.get(layer.itemKey) as MenuItem).item}
          localize={localize}
          catalogHasAllergens={hasAllergens}
          onBack={actions.closeLayer}
          onAdd={(selection, qty) =>
            added(menu.shown.get(layer.itemKey) as MenuItem, layer.from, selection, qty)
          }
        />
      )}
      {layer.kind === "cart" && (
        <Cart
          lines={basket}
          packaging={packaging}
          charges={charges}
          total={total}
          find={data.find}
          localize={localize}
          confirming={confirming}
          onQty={actions.setQty}
          onBack={actions.closeLayer}
          onConfirm={confirm}
        />
      )}
      {layer.kind === "suggestion" && (
        <GuestSheet
          kiosk="suggestion"
          titleId="kiosk-suggestion-title"
          className="max-h-full max-w-[50em] gap-[1em] overflow-y-auto p-[1.4em]"
        >
          <h2 id="kiosk-suggestion-title" className="font-bold text-[1.6em]">
            {localize(layer.suggestion.rule.title) || t("suggestion_title")}
          </h2>
          <p className="text-fg-muted">{t("suggestion_hint")}</p>
          <div className={grid}>{layer.suggestion.items.map((item) => tile(item, layer.timing))}</div>
          <div className="flex flex-wrap gap-[0.8em]">
            <button
              type="button"
              className={GUEST_OUTLINE}
              onClick={() =>
                actions.openLayer(layer.timing === "checkout" ? { kind: "cart" } : { kind: "none" })
              }
            >
              <ArrowLeft className="size-[1.1em]" />
              {t("back")}
            </button>
            <button
              type="button"
              className={cn(GUEST_PRIMARY, "flex-1")}
              onClick={() => {
                if (layer.timing === "checkout") {
                  actions.openLayer({ kind: "cart" });
                  onConfirm();
                } else actions.closeLayer();
              }}
            >
              {t(layer.timing === "checkout" ? "no_thanks" : "continue_ordering")}
            </button>
          </div>
        </GuestSheet>
      )}
      {layer.kind === "languages" && <LanguageChooser languages={data.languages} />}
    </div>
  );
}

function Header({
  kinds,
  orderKind,
  languages,
  emptyBasket,
}: {
  kinds: OrderKind[];
  orderKind: OrderKind | undefined;
  languages: string[];
  emptyBasket: boolean;
}) {
  const t = useT("tessaron.kiosk");
  const actions = useGuestActions();
  const language = useGuest((guest) => guest.language);
  const [clearing, setClearing] = useState(false);
  useAfter(3000, clearing, () => setClearing(false));
  const KindIcon = orderKind === "take_away" ? ShoppingBag : Utensils;
  return (
    <header
      data-kiosk="header"
      className="flex flex-wrap items-center gap-[0.6em] border-b-2 bg-surface px-[1.2em] py-[0.7em]"
    >
      <p className="me-auto font-bold text-[1.4em]">{t("what_would_you_like")}</p>
      <div className="flex flex-wrap items-center gap-[0.6em]">
        {languages.length > 1 && (
          <button
            type="button"
            className={GUEST_OUTLINE}
            onClick={() => actions.openLayer({ kind: "languages" })}
          >
            <Globe className="size-[1.1em]" />
            {language ? nativeName(language) : t("language")}
          </button>
        )}
        {kinds.length > 1 && orderKind && (
          <button type="button" className={GUEST_OUTLINE} onClick={() => actions.chooseKind(undefined)}>
            <KindIcon className="size-[1.1em]" />
            {t(orderKind === "take_away" ? "take_away" : "eat_in")}
          </button>
        )}
        <button
          type="button"
          data-kiosk="start-over"
          className={cn(GUEST_OUTLINE, clearing && "border-status-danger text-status-danger-fg")}
          onClick={() => {
            if (emptyBasket || clearing) actions.reset();
            else setClearing(true);
          }}
        >
          <RotateCcw className="size-[1.1em]" />
          {t(clearing ? "clear_order" : "start_over")}
        </button>
      </div>
    </header>
  );
}

function LanguageChooser({ languages }: { languages: string[] }) {
  const t = useT("tessaron.kiosk");
  const actions = useGuestActions();
  const current = useGuest((guest) => guest.language);
  return (
    <GuestSheet titleId="kiosk-languages-title" className="max-w-[40em] gap-[1em] p-[1.4em]">
      <h2 id="kiosk-languages-title" className="font-bold text-[1.6em]">
        {t("choose_language")}
      </h2>
      <LanguageButtons
        languages={languages}
        className="grid grid-cols-[repeat(auto-fill,minmax(10em,1fr))] gap-[0.6em]"
        current={current}
        look={(tag) => (tag === current ? GUEST_PRIMARY : GUEST_OUTLINE)}
        onPick={actions.chooseLanguage}
      />
      <button type="button" className={cn(GUEST_OUTLINE, "self-start")} onClick={actions.closeLayer}>
        {t("back")}
      </button>
    </GuestSheet>
  );
}
