import { ArrowDown, ArrowUp } from "lucide-react";
import type { ReactNode } from "react";
import { cn } from "../cn";
import { IconButton } from "./button";

interface MoveButtonsProps {
  index: number;
  count: number;
  upLabel: string;
  downLabel: string;
  onMove(step: -1 | 1): void;
  className?: string;
  /** What follows the two, such as the row's remove button. */
  children?: ReactNode;
}

/** Up and down for a row of a list whose order matters; neither moves it past an end. */
export function MoveButtons({
  index,
  count,
  upLabel,
  downLabel,
  onMove,
  className,
  children,
}: MoveButtonsProps) {
  return (
    <div className={cn("flex", className)}>
      <IconButton icon={ArrowUp} label={upLabel} disabled={index <= 0} onClick={() => onMove(-1)} />
      <IconButton
        icon={ArrowDown}
        label={downLabel}
        disabled={index >= count - 1}
        onClick={() => onMove(1)}
      />
      {children}
    </div>
  );
}
