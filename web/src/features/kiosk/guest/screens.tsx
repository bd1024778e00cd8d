// The kiosk's whole-screen states: idle, closed, the counter, a refusal, the order kind, and the number screen.

import { Check, Clock, Hand, Printer, ShoppingBag, Utensils } from "lucide-react";
import { useEffect, useEffectEvent } from "react";
import type { KioskLook } from "@/domain/kiosk-skin";
import { resolveText } from "@/domain/localized";
import { useMoney } from "@/domain/money";
import { usePicture } from "@/domain/pictures";
import { LANGUAGES, useT } from "@/i18n";
import type { OrderKind, OrderView } from "@/native/bindings.gen";
import { IdleLayout } from "@/parts/idle-layout";
import { cn } from "@/ui";
import type { NextOpening } from "./hours";

/** A guest's button: large, clear, and never smaller than a finger however the screen is scaled. */
export const GUEST_BUTTON =
  "inline-flex min-h-[max(3.2em,var(--kiosk-target-min,44px))] min-w-[max(3.2em,var(--kiosk-target-min,44px))] items-center justify-center gap-[0.5em] rounded-2xl px-[1.2em] font-bold transition active:scale-[0.98] disabled:opacity-60";
export const GUEST_PRIMARY = `${GUEST_BUTTON} bg-primary text-primary-contrast shadow-card`;
export const GUEST_OUTLINE = `${GUEST_BUTTON} border-2 border-border bg-surface-elevated text-fg shadow-card`;

/** The attract line in the guest's language, then the base language, else the default. */
export function attractLine(texts: Record<string, string>, language: string, base: string, fallback: string) {
  return resolveText(texts, language, base) || fallback;
}

/** Languages by their own names: the screens' table, else the browser's name in the language itself. */
export function nativeName(tag: string): string {
  const primary = tag.split("-")[0]?.toLowerCase() ?? tag;
  const known = LANGUAGES.find(({ code, catalogTag }) => catalogTag === tag || code === primary);
  if (known) return known.name;
  try {
    const name = new Intl.DisplayNames([tag], { type: "language" }).of(tag) ?? tag;
    return name.charAt(0).toLocaleUpperCase(tag) + name.slice(1);
  } catch {
    return tag;
  }
}

interface LanguageButtonsProps {
  languages: readonly string[];
  className: string;
  /** The language in use, which its button shows pressed; none before the guest has picked. */
  current?: string;
  look(tag: string): string;
  onPick(tag: string): void;
}

/** A button for each language, named in the language itself. */
export function LanguageButtons({ languages, className, current, look, onPick }: LanguageButtonsProps) {
  return (
    <div data-kiosk="language-picker" className={className}>
      {languages.map((tag) => (
        <button
          key={tag}
          type="button"
          lang={tag}
          data-kiosk="language"
          aria-pressed={current === undefined ? undefined : tag === current}
          className={look(tag)}
          onClick={() => onPick(tag)}
        >
          {nativeName(tag)}
        </button>
      ))}
    </div>
  );
}

/** The skin's screensaver; without one its idle picture, else the venue's, under a wash. */
function Backdrop({
  look,
  still,
  idleImage,
}: {
  look: KioskLook;
  still: boolean;
  idleImage?: string | null;
}) {
  const venuePicture = usePicture(
    look.screensaver || look.pictures.idleBackground ? undefined : idleImage,
    "full",
  );
  if (look.screensaver) return <>{look.screensaver(still)}</>;
  const picture = look.pictures.idleBackground ?? venuePicture;
  if (!picture) return null;
  return (
    <>
      <img src={picture} alt="" className="size-full object-cover" />
      <div className="absolute inset-0 bg-app-bg/70" />
    </>
  );
}

interface IdleProps {
  look: KioskLook;
  idleImage?: string | null;
  line: string;
  languages: string[];
  onStart(language: string): void;
}

/** The attract screen: one tap in a language starts an order. */
export function IdleScreen({ look, line, languages, onStart }: IdleProps) {
  const t = useT("tessaron.kiosk");
  const [only] = languages;
  return (
    <IdleLayout
      named
      line={line}
      markUrl={look.pictures.mark}
      backdrop={<Backdrop look={look} still={false} />}
    >
      {languages.length > 1 ? (
        <div className="flex flex-col items-center gap-[1.2em]">
          <p className="font-semibold text-[1.2em] text-fg-muted">{t("choose_language")}</p>
          <LanguageButtons
            languages={languages}
            className="flex max-w-[90cqw] flex-wrap justify-center gap-[0.8em]"
            look={() => cn(GUEST_OUTLINE, "min-w-[9em] text-[1.15em]")}
            onPick={onStart}
          />
        </div>
      ) : (
        <div data-kiosk="language-picker">
          <button
            type="button"
            data-kiosk="language"
            className={cn(GUEST_PRIMARY, "px-[2em] text-[1.4em]")}
            onClick={() => only && onStart(only)}
          >
            <Hand className="size-[1.2em]" />
            {t("start")}
          </button>
        </div>
      )}
    </IdleLayout>
  );
}

/** Outside the kiosk's hours: the idle layout, standing still, with when it opens. */
export function ClosedScreen({
  look,
  idleImage,
  opening,
}: {
  look: KioskLook;
  idleImage?: string | null;
  opening: NextOpening | undefined;
}) {
  const t = useT("tessaron.kiosk");
  const line = !opening
    ? t("closed")
    : opening.dayOffset === 0
      ? t("opens_at", { time: opening.time })
      : opening.dayOffset === 1
        ? t("opens_tomorrow", { time: opening.time })
        : t("closed");
  return (
    <IdleLayout
      named
      line={line}
      markUrl={look.pictures.mark}
      backdrop={<Backdrop look={look} still idleImage={idleImage} />}
    >
      <Clock aria-hidden className="size-[3em] text-fg-muted" />
    </IdleLayout>
  );
}

function Message({
  icon: Icon,
  text,
  children,
}: {
  icon: typeof Hand;
  text: string;
  children?: React.ReactNode;
}) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-[1.6em] p-[2em] text-center">
      <span className="grid size-[5em] place-items-center rounded-full bg-primary/15 text-primary">
        <Icon className="size-[2.4em]" />
      </span>
      <p className="max-w-[28em] text-balance font-bold text-[1.9em] leading-tight">{text}</p>
      {children}
    </div>
  );
}

export function CounterScreen({ text }: { text?: string }) {
  const t = useT("tessaron.kiosk");
  return <Message icon={Hand} text={text ?? t("counter")} />;
}

export function RefusedScreen({ cause, onBack }: { cause: "cap" | "failed"; onBack(): void }) {
  const t = useT("tessaron.kiosk");
  return (
    <Message icon={Hand} text={t(cause === "cap" ? "refused_cap" : "refused_failed")}>
      <button type="button" className={cn(GUEST_PRIMARY, "text-[1.2em]")} onClick={onBack}>
        {t("back_to_order")}
      </button>
    </Message>
  );
}

export function OrderTypeScreen({ onChoose }: { onChoose(kind: OrderKind): void }) {
  const t = useT("tessaron.kiosk");
  const choices = [
    { kind: "dine_in" as const, icon: Utensils, label: t("eat_in") },
    { kind: "take_away" as const, icon: ShoppingBag, label: t("take_away") },
  ];
  return (
    <div className="flex h-full flex-col items-center justify-center gap-[2em] p-[2em]">
      <h1 className="text-balance text-center font-bold text-[2.2em]">{t("order_type_question")}</h1>
      <div className="grid w-full max-w-[40em] grid-cols-2 gap-[1.2em] portrait:grid-cols-1 portrait:max-w-[24em]">
        {choices.map(({ kind, icon: Icon, label }) => (
          <button
            key={kind}
            type="button"
            data-kiosk="order-type-choice"
            className="flex min-h-[max(10em,var(--kiosk-target-min,44px))] flex-col items-center justify-center gap-[0.8em] rounded-3xl border-2 border-border bg-surface p-[1.5em] font-bold text-[1.5em] shadow-card transition active:scale-[0.98]"
            onClick={() => onChoose(kind)}
          >
            <span className="grid size-[2.6em] place-items-center rounded-full bg-primary/15 text-primary">
              <Icon className="size-[1.5em]" />
            </span>
            {label}
          </button>
        ))}
      </div>
    </div>
  );
}

interface NumberScreenProps {
  orderNumber: number | null;
  printed: boolean | undefined;
  /** Once the order shows every sent line. */
  order: OrderView | undefined;
  onDone(): void;
}

/** The end of an order: the number to say at the counter, and what is to pay there. */
export function NumberScreen({ orderNumber, printed, order, onDone }: NumberScreenProps) {
  const t = useT("tessaron.kiosk");
  const money = useMoney();
  const charges = order?.charges.filter(({ removed }) => !removed) ?? [];
  return (
    <div className="flex h-full flex-col items-center justify-center gap-[1.4em] p-[2em] text-center">
      <span className="grid size-[3.6em] place-items-center rounded-full bg-status-ok-surface text-status-ok-fg">
        <Check className="size-[2em]" strokeWidth={2.5} />
      </span>
      <p className="font-semibold text-[1.4em] text-fg-muted">{t("your_number")}</p>
      <p
        role="status"
        aria-label={t("your_number")}
        className="font-black text-[min(9em,30cqh)] leading-none tabular-nums"
      >
        {orderNumber ?? "—"}
      </p>
      <p className="max-w-[26em] text-balance font-bold text-[1.5em]">{t("pay_at_counter")}</p>
      {order && (
        <div className="w-full max-w-[24em] rounded-2xl bg-surface p-[1em] text-start shadow-card">
          {charges.map((charge) => (
            <p key={charge.chargeId} className="flex justify-between gap-4 text-fg-muted">
              <span>{charge.kind === "discount" ? `− ${charge.label}` : charge.label}</span>
              <span className="tabular-nums">
                {charge.kind === "discount" ? "−" : ""}
                {money(charge.amountMinor, order)}
              </span>
            </p>
          ))}
          <p className="flex justify-between gap-4 font-bold text-[1.3em]">
            <span>{t("to_pay")}</span>
            <span className="tabular-nums">{money(order.totalMinor, order)}</span>
          </p>
        </div>
      )}
      {printed && (
        <p className="flex items-center gap-[0.5em] font-semibold text-primary">
          <Printer className="size-[1.2em]" />
          {t("take_slip")}
        </p>
      )}
      <button type="button" className={cn(GUEST_PRIMARY, "min-w-[10em] text-[1.2em]")} onClick={onDone}>
        {t("done")}
      </button>
    </div>
  );
}

/** Runs `work` once after `ms`, and again whenever `key` changes. */
export function useAfter(ms: number, key: unknown, work: () => void) {
  const run = useEffectEvent(work);
  // biome-ignore lint/correctness/useExhaustiveDependencies: the timer restarts with its key only
  useEffect(() => {
    const timer = setTimeout(run, ms);
    return () => clearTimeout(timer);
  }, [ms, key]);
}
