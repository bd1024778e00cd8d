import { Trash2 } from "lucide-react";
import { moveBy, removeAt } from "@/domain/lists";
import { useT } from "@/i18n";
import { IconButton, MoveButtons } from "@/ui";

interface RowActionsProps<Row> {
  rows: readonly Row[];
  index: number;
  onChange(rows: Row[]): void;
}

/** Up, down and remove, for a row of a list whose order matters. */
export function RowActions<Row>({ rows, index, onChange }: RowActionsProps<Row>) {
  const t = useT();
  return (
    <MoveButtons
      className="shrink-0 text-fg-muted"
      index={index}
      count={rows.length}
      upLabel={t("tessaron.payments.move_up")}
      downLabel={t("tessaron.payments.move_down")}
      onMove={(step) => onChange(moveBy(rows, index, step))}
    >
      <IconButton icon={Trash2} label={t("common.remove")} onClick={() => onChange(removeAt(rows, index))} />
    </MoveButtons>
  );
}
