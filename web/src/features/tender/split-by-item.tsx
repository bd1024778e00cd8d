import { useState } from "react";
import { useMoney } from "@/domain/money";
import { isLive, useLineName } from "@/domain/orders/describe";
import { useT } from "@/i18n";
import type { OrderItemView } from "@/native/bindings.gen";
import { Button, List } from "@/ui";
import {
  type Assignment,
  childrenByItem,
  giveUnit,
  partNumbers,
  startingWays,
  unitsLeft,
  unitsOn,
} from "./split";
import { SplitTabFrame, type SplitTabProps, WaysStepper } from "./split-tab";

export function SplitByItem({ order, onSplit }: SplitTabProps) {
  const t = useT();
  const money = useMoney();
  const lineName = useLineName();
  const [ways, setWays] = useState(startingWays(order.guestCount));
  const [assignment, setAssignment] = useState<Assignment>({});

  const lines = order.items.filter(isLive);
  const left = (line: OrderItemView) => unitsLeft(assignment, line, ways);
  const parts = childrenByItem(assignment, lines, ways);

  function status() {
    const items = lines.filter((line) => left(line) > 0).map((line) => `${left(line)}× ${lineName(line)}`);
    if (items.length > 0) return t("tessaron.split.unassigned", { items: items.join(", ") });
    return t(parts ? "tessaron.split.all_claimed" : "tessaron.split.all_on_one");
  }

  function partButton(line: OrderItemView, part: number) {
    const units = unitsOn(assignment, line, ways, part);
    return (
      <Button
        key={part}
        variant={units > 0 ? "default" : "outline"}
        className="min-w-11 gap-1 px-2 tabular-nums"
        aria-label={t("tessaron.split.check", { n: part + 1 })}
        aria-pressed={units > 0}
        disabled={units === 0 && left(line) === 0}
        onClick={() => setAssignment(giveUnit(assignment, line, ways, part))}
      >
        {part + 1}
        {units > 0 && line.qty > 1 && <span className="font-normal text-xs">×{units}</span>}
      </Button>
    );
  }

  return (
    <SplitTabFrame parts={parts} status={status()} onSplit={onSplit}>
      <WaysStepper ways={ways} onChange={setWays} />
      <List className="*:py-2 *:pe-2">
        {lines.map((line) => (
          <fieldset
            key={line.id}
            aria-label={lineName(line)}
            className="flex min-w-0 flex-wrap items-center gap-x-3 gap-y-1"
          >
            <div className="min-w-0 flex-1 basis-40">
              <p className="truncate font-semibold">
                {line.qty}× {lineName(line)}
              </p>
              <p className="truncate text-caption text-fg-muted">
                {[
                  money(line.lineTotalMinor, order),
                  ...line.modifiers.filter(({ kind }) => kind !== "remove").map(({ name }) => name),
                ].join(" · ")}
              </p>
            </div>
            <div className="flex flex-wrap gap-1.5">
              {partNumbers(ways).map((part) => partButton(line, part))}
              <Button
                variant="ghost"
                size="sm"
                disabled={left(line) === line.qty}
                onClick={() => setAssignment({ ...assignment, [line.id]: [] })}
              >
                {t("common.clear")}
              </Button>
            </div>
          </fieldset>
        ))}
      </List>
    </SplitTabFrame>
  );
}
