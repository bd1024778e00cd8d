import { useT } from "@/i18n";
import { RowActions as Actions, type RowActionsProps } from "@/parts/row-actions";

/** Up, down and remove, in the words of the lists of the sales settings. */
export function RowActions<Row>(props: Pick<RowActionsProps<Row>, "rows" | "index" | "onChange">) {
  const t = useT();
  const labels = {
    up: t("tessaron.payments.move_up"),
    down: t("tessaron.payments.move_down"),
    remove: t("common.remove"),
  };
  return <Actions className="shrink-0 text-fg-muted" labels={labels} {...props} />;
}
