// What the three ways of splitting have in common.

import { Split } from "lucide-react";
import type { ReactNode } from "react";
import { useT } from "@/i18n";
import type { ChildDraft, OrderView } from "@/native/bindings.gen";
import { Banner, Button, Field, Stepper, useSingleFlight } from "@/ui";
import { MAX_PARTS, MIN_PARTS } from "./split";

export interface SplitTabProps {
  order: OrderView;
  onSplit(children: ChildDraft[]): Promise<void>;
}

interface FrameProps extends Pick<SplitTabProps, "onSplit"> {
  /** The orders that it would make; nothing while it cannot be confirmed. */
  parts: ChildDraft[] | undefined;
  status?: string;
  children: ReactNode;
}

export function SplitTabFrame({ parts, status, onSplit, children }: FrameProps) {
  const t = useT("tessaron.split");
  const { run, running } = useSingleFlight();
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div className="@container -m-1 flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto p-1">{children}</div>
      {status && <Banner tone={parts ? "ok" : "warn"}>{status}</Banner>}
      <Button
        size="xl"
        icon={Split}
        disabled={!parts}
        busy={running !== undefined}
        onClick={() => parts && run("split", () => onSplit(parts))}
      >
        {parts ? t("confirm_n", { count: parts.length }) : t("title")}
      </Button>
    </div>
  );
}

export function WaysStepper({ ways, onChange }: { ways: number; onChange(ways: number): void }) {
  const t = useT("tessaron.split");
  return (
    <Field layout="row" label={t("ways")} className="shrink-0">
      <Stepper min={MIN_PARTS} max={MAX_PARTS} value={ways} onChange={onChange} />
    </Field>
  );
}
