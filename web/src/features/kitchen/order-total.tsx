import { useT } from "@/i18n";

/** The line under an order's dishes that says what the whole order comes to. */
export function OrderTotal({ amount }: { amount: string }) {
  const t = useT("tessaron.kds");
  return (
    <p className="flex justify-between border-t pt-2 font-bold text-title">
      <span>{t("incoming_total")}</span>
      <span className="tabular-nums">{amount}</span>
    </p>
  );
}
