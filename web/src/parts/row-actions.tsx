import type { LucideIcon } from "lucide-react";
import { Trash2 } from "lucide-react";
import { moveBy, removeAt } from "@/domain/lists";
import { IconButton, MoveButtons } from "@/ui";

export interface RowActionsProps<Row> {
  rows: readonly Row[];
  index: number;
  onChange(rows: Row[]): void;
  labels: { up: string; down: string; remove: string };
  removeIcon?: LucideIcon;
  className?: string;
}

/** Up, down and remove, for a row of a list whose order matters; each answers the list as it then is. */
export function RowActions<Row>({
  rows,
  index,
  onChange,
  labels,
  removeIcon = Trash2,
  className,
}: RowActionsProps<Row>) {
  return (
    <MoveButtons
      className={className}
      index={index}
      count={rows.length}
      upLabel={labels.up}
      downLabel={labels.down}
      onMove={(step) => onChange(moveBy(rows, index, step))}
    >
      <IconButton icon={removeIcon} label={labels.remove} onClick={() => onChange(removeAt(rows, index))} />
    </MoveButtons>
  );
}
