import { useState } from "react";
import { failureText } from "@/domain/failures";
import { useMoney } from "@/domain/money";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { StatTile } from "@/ui";
import { partNumbers, startingWays } from "./split";
import { SplitTabFrame, type SplitTabProps, WaysStepper } from "./split-tab";

export function SplitEvenly({ order, onSplit }: SplitTabProps) {
  const t = useT("tessaron.split");
  const money = useMoney();
  const [ways, setWays] = useState(startingWays(order.guestCount));
  const preview = useNative(
    {
      key: ["evenSplit", order.id, order.totalMinor, ways],
      read: () => unwrap(commands.evenSplitPreview({ orderId: order.id, ways })),
    },
    { keepPrevious: true },
  );
  const amounts = preview.data ?? [];
  const parts =
    amounts.length === ways ? amounts.map((amountMinor) => ({ amountMinor, guestCount: 1 })) : undefined;

  return (
    <SplitTabFrame parts={parts} status={failureText(preview.error)} onSplit={onSplit}>
      <WaysStepper ways={ways} onChange={setWays} />
      <div className="grid grid-cols-[repeat(auto-fill,minmax(8.5rem,1fr))] gap-2">
        {partNumbers(amounts.length).map((part) => (
          <StatTile key={part} label={t("check", { n: part + 1 })} value={money(amounts[part] ?? 0, order)} />
        ))}
      </div>
    </SplitTabFrame>
  );
}
