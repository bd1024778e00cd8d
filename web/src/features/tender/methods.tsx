import { Banknote, CreditCard, Wallet } from "lucide-react";
import { useMoney } from "@/domain/money";
import { usePicture } from "@/domain/pictures";
import { type PaymentMethod, paymentMethods, surchargeFee } from "@/domain/pricing/payment-methods";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import type { OrderView } from "@/native/bindings.gen";
import { cn, Tile } from "@/ui";
import type { Bill } from "./tender";

const ICONS = { cash: Banknote, card: CreditCard, other: Wallet };

/** The ways in which this order can be paid. A platform collects the money of its own orders. */
export function useMethods(order: OrderView): PaymentMethod[] {
  const t = useT("tessaron.method");
  const methods = useSetting(paymentMethods);
  if (order.platform) return [{ id: "platform", label: t("platform"), kind: "other", enabled: true }];
  return methods.filter((method) => method.enabled);
}

interface MethodTileProps {
  method: PaymentMethod;
  order: OrderView;
  bill: Bill;
  selected: boolean;
  onSelect(): void;
}

export function MethodTile({ method, order, bill, selected, onSelect }: MethodTileProps) {
  const t = useT("tessaron.payment");
  const money = useMoney();
  const logo = usePicture(method.logo);
  const Icon = ICONS[method.kind];
  const feeMinor = surchargeFee(method, bill.dueMinor, bill.orderTotalMinor);
  return (
    <Tile
      selected={selected}
      onClick={onSelect}
      className="min-h-20 flex-col items-center justify-center gap-1 p-2 text-center"
    >
      {logo ? (
        <img src={logo} alt="" className="h-7 max-w-full object-contain" />
      ) : (
        <Icon className={cn("size-7", selected ? "text-primary-fg" : "text-fg-muted")} />
      )}
      <span className="max-w-full truncate font-bold">{method.label}</span>
      {feeMinor > 0 && (
        <span className="text-fg-muted text-xs">{t("fee", { amount: money(feeMinor, order) })}</span>
      )}
    </Tile>
  );
}
