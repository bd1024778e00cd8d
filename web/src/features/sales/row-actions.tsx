import { ArrowDown, ArrowUp, Trash2 } from "lucide-react";
import { moveBy, removeAt } from "@/domain/lists";
import { useT } from "@/i18n";
import { IconButton } from "@/ui";

interface RowActionsProps<Row> {
  rows: readonly Row[];
  index: number;
  onChange(rows: Row[]): void;
}

/** Up, down and remove, for a row of a list whose order matters. */
export function RowActions<Row>({ rows, index, onChange }: RowActionsProps<Row>) {
  const t = useT();
  const move = (offset: number) => () => onChange(moveBy(rows, index, offset));
  return (
    <div className="flex shrink-0 text-fg-muted">
      <IconButton
        icon={ArrowUp}
        label={t("tessaron.payments.move_up")}
        disabled={index === 0}
        onClick={move(-1)}
      />
      <IconButton
        icon={ArrowDown}
        label={t("tessaron.payments.move_down")}
        disabled={index === rows.length - 1}
        onClick={move(1)}
      />
      <IconButton icon={Trash2} label={t("common.remove")} onClick={() => onChange(removeAt(rows, index))} />
    </div>
  );
}
