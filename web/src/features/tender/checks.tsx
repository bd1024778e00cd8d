import { Printer } from "lucide-react";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import type { CheckView, OrderView } from "@/native/bindings.gen";
import { useBillPreview } from "@/parts/orders/bill-preview";
import { IconButton, Tile } from "@/ui";
import { unpaidOf } from "./check-due";

interface ChecksProps {
  order: OrderView;
  checks: CheckView[];
  selected: CheckView | undefined;
  onSelect(checkId: string): void;
}

/** The checks of one order, which are paid one after another. */
export function Checks({ order, checks, selected, onSelect }: ChecksProps) {
  const t = useT("tessaron");
  const money = useMoney();
  const bill = useBillPreview(order.id);

  return (
    <div className="scroll-row flex shrink-0 gap-2 px-5 pt-1 pb-3 narrow:px-3">
      {checks.map((check) => {
        const name = check.customerDisplayName ?? t("split.check", { n: check.seq + 1 });
        const paid = unpaidOf(check) === 0;
        return (
          <div key={check.id} className="flex shrink-0 items-center">
            <Tile
              className="items-center py-0"
              selected={check === selected}
              disabled={paid}
              onClick={() => onSelect(check.id)}
            >
              {name}
              <span className="font-bold tabular-nums">
                {paid ? t("split.settled") : money(unpaidOf(check), order)}
              </span>
            </Tile>
            {bill.canPreview && (
              <IconButton
                icon={Printer}
                label={t(paid ? "payment.check_receipt" : "payment.check_bill", { name })}
                onClick={() => bill.preview(check.id)}
              />
            )}
          </div>
        );
      })}
      {bill.dialog}
    </div>
  );
}
