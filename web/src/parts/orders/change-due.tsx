// The change of the last cash payment. It stays up while it is counted out, whatever the till shows next.

import { Coins } from "lucide-react";
import { create } from "zustand";
import { type CurrencyStamp, useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { cn, TONE_SURFACE } from "@/ui";

const SHOWN_FOR_MS = 8000;

const useChangeDue = create<{ change?: { minor: number; stamp: CurrencyStamp } }>(() => ({}));

let timer: ReturnType<typeof setTimeout> | undefined;

/** A payment without change takes the previous one's away. */
export function showChangeDue(minor: number, stamp: CurrencyStamp) {
  clearTimeout(timer);
  useChangeDue.setState({ change: minor > 0 ? { minor, stamp } : undefined });
  timer = setTimeout(() => useChangeDue.setState({ change: undefined }), SHOWN_FOR_MS);
}

export function ChangeDue({ className }: { className?: string }) {
  const t = useT("tessaron.tender");
  const money = useMoney();
  const { change } = useChangeDue();
  if (!change) return null;
  return (
    <output
      aria-label={t("change_due")}
      className={cn(
        "flex animate-pop flex-wrap items-center gap-x-3 rounded-2xl border px-6 py-2 font-bold text-title narrow:gap-x-2 narrow:px-4 narrow:text-body-lg",
        TONE_SURFACE.ok,
        className,
      )}
    >
      <Coins className="shrink-0" />
      {/* Squeezed no narrower than its longest word: where that leaves the amount no room, it takes a line below. */}
      <span className="min-w-0 grow basis-[min-content]">{t("change_due")}</span>
      <span className="ms-auto shrink-0 ps-4 text-4xl tabular-nums narrow:ps-2 narrow:text-3xl">
        {money(change.minor, change.stamp)}
      </span>
    </output>
  );
}
