import { Minus, Plus } from "lucide-react";
import { useState } from "react";
import { useMoney } from "@/domain/money";
import { useMoneyEntry } from "@/domain/money-entry";
import { useT } from "@/i18n";
import { Button, Numpad } from "@/ui";
import { AmountBox } from "./amount-box";
import { childrenByAmount, MAX_PARTS, MIN_PARTS, outstandingMinor, partNumbers } from "./split";
import { SplitTabFrame, type SplitTabProps } from "./split-tab";

export function SplitByAmount({ order, onSplit }: SplitTabProps) {
  const t = useT("tessaron.split");
  const money = useMoney();
  const entry = useMoneyEntry(order);
  const [typed, setTyped] = useState(["", ""]);
  const [active, setActive] = useState(0);

  const amounts = typed.map((text) => entry.parse(text) ?? 0);
  const outstanding = outstandingMinor(order.totalMinor, amounts);
  const restMinor = outstanding + (amounts[active] ?? 0);

  function status() {
    if (outstanding === 0) return t("all_claimed");
    return t(outstanding > 0 ? "unclaimed" : "overclaimed", { amount: money(Math.abs(outstanding), order) });
  }

  function addCheck() {
    setTyped([...typed, outstanding > 0 ? entry.write(outstanding) : ""]);
    setActive(typed.length);
  }

  function removeCheck() {
    setTyped(typed.slice(0, -1));
    setActive(Math.min(active, typed.length - 2));
  }

  return (
    <SplitTabFrame parts={childrenByAmount(order.totalMinor, amounts)} status={status()} onSplit={onSplit}>
      <div className="grid items-start gap-4 @lg:grid-cols-2">
        <div className="flex flex-col gap-2">
          {partNumbers(typed.length).map((part) => (
            <AmountBox
              key={part}
              label={t("check", { n: part + 1 })}
              typed={typed[part] ?? ""}
              fallback={entry.write(0)}
              mark={entry.mark}
              active={part === active}
              onActivate={() => setActive(part)}
            />
          ))}
          <div className="grid grid-cols-2 gap-2">
            <Button
              variant="outline"
              size="sm"
              icon={Plus}
              disabled={typed.length >= MAX_PARTS}
              onClick={addCheck}
            >
              {t("add_check")}
            </Button>
            <Button
              variant="outline"
              size="sm"
              icon={Minus}
              disabled={typed.length <= MIN_PARTS}
              onClick={removeCheck}
            >
              {t("remove_check")}
            </Button>
          </div>
        </div>
        <Numpad
          hideActions
          className="sticky top-0"
          presets={[
            {
              label: t("the_rest", { amount: money(Math.max(0, restMinor), order) }),
              value: restMinor > 0 ? entry.write(restMinor) : "",
            },
          ]}
          value={typed[active] ?? ""}
          onChange={(text) => setTyped(typed.with(active, text))}
          {...entry.keys}
        />
      </div>
    </SplitTabFrame>
  );
}
