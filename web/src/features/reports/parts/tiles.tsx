import { Info } from "lucide-react";
import type { ReactNode } from "react";
import { useT } from "@/i18n";
import type { MoneyStampRow } from "@/native/bindings.gen";
import { Banner, Button, Card, cn, Popover } from "@/ui";
import { distinct } from "../figures";

export function Tiles({ children }: { children: ReactNode }) {
  return (
    <div className="flex flex-wrap gap-3 *:min-w-fit *:flex-1 *:basis-32 narrow:gap-2 narrow:*:basis-28">
      {children}
    </div>
  );
}

function Explanation({ label, text }: { label: string; text: string }) {
  const t = useT("tessaron.reports");
  const button = (
    <Button
      variant="ghost"
      size="icon"
      icon={Info}
      aria-label={t("explain", { label })}
      className="-my-3 -ms-2 -me-3 text-fg-subtle"
    />
  );
  return (
    <Popover trigger={button} align="end" className="w-72 text-caption">
      <p className="font-bold">{label}</p>
      <p className="text-fg-muted">{text}</p>
    </Popover>
  );
}

interface FigureTileProps {
  label: string;
  value: ReactNode;
  caption?: string | false;
  info?: string;
  /** It stands inside a card. */
  inset?: boolean;
}

export function FigureTile({ label, value, caption, info, inset }: FigureTileProps) {
  return (
    <Card
      role="group"
      aria-label={label}
      className={cn("gap-0.5 narrow:p-3", inset && "border-0 bg-fg/4 p-3 shadow-none")}
    >
      <div className="flex items-center justify-between font-semibold text-caption text-fg-muted">
        {label}
        {info && <Explanation label={label} text={info} />}
      </div>
      <p
        className={cn(
          "whitespace-nowrap font-bold tabular-nums",
          inset ? "text-title" : "text-display narrow:text-title",
        )}
      >
        {value}
      </p>
      {caption && <p className="w-0 min-w-full text-fg-muted text-xs">{caption}</p>}
    </Card>
  );
}

const currenciesOf = (stamps: readonly MoneyStampRow[]) => distinct(stamps.map(({ currency }) => currency));

/** Amounts in two currencies must not be added up. */
export function isMixed(stamps: readonly MoneyStampRow[]): boolean {
  return currenciesOf(stamps).length > 1;
}

export function MixedCurrencyWarning({ stamps }: { stamps: readonly MoneyStampRow[] }) {
  const t = useT("tessaron.reports");
  if (!isMixed(stamps)) return null;
  return <Banner tone="warn">{t("mixed_currency", { currencies: currenciesOf(stamps).join(", ") })}</Banner>;
}
