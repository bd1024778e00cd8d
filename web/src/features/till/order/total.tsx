import { useT } from "@/i18n";
import { cn } from "@/ui";

export function Total({ amount, struck = false }: { amount: string; struck?: boolean }) {
  const t = useT("tessaron.order");
  return (
    <p className="flex items-baseline justify-between px-1 font-bold">
      {t("total")}
      <output aria-label={t("total")} className={cn("text-display tabular-nums", struck && "line-through")}>
        {amount}
      </output>
    </p>
  );
}
