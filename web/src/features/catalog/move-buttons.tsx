import { ArrowDown, ArrowUp } from "lucide-react";
import { IconButton } from "@/ui";

interface MoveButtonsProps {
  index: number;
  count: number;
  upLabel: string;
  downLabel: string;
  onMove(step: -1 | 1): void;
}

export function MoveButtons({ index, count, upLabel, downLabel, onMove }: MoveButtonsProps) {
  return (
    <div className="flex">
      <IconButton icon={ArrowUp} label={upLabel} disabled={index <= 0} onClick={() => onMove(-1)} />
      <IconButton
        icon={ArrowDown}
        label={downLabel}
        disabled={index >= count - 1}
        onClick={() => onMove(1)}
      />
    </div>
  );
}
