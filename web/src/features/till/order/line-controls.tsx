import {
  Ban,
  Gift,
  type LucideIcon,
  MessageSquareText,
  Percent,
  Scale,
  ShoppingBag,
  SlidersHorizontal,
  Trash2,
} from "lucide-react";
import { useCatalog } from "@/domain/catalog/published";
import { quantityText } from "@/domain/measures";
import { isUnseen, useLineName } from "@/domain/orders/describe";
import { useT } from "@/i18n";
import type { OrderItemView, OrderView } from "@/native/bindings.gen";
import { Button, ConfirmButton, cn, Stepper } from "@/ui";
import { stepLine } from "../adding/lines";
import { leaveToStaff } from "../adding/packaging";
import { act } from "../turns";
import type { Sale } from "../use-sale";
import { giveDiscount } from "./discount-dialog";
import {
  compLine,
  editAmount,
  editNote,
  editOptions,
  removeLine,
  toggleToGo,
  voidLine,
} from "./line-actions";

interface LineControlsProps {
  sale: Sale;
  order: OrderView;
  line: OrderItemView;
  qty: number;
  atTable: boolean;
}

export function LineControls({ sale, order, line, qty, atTable }: LineControlsProps) {
  const t = useT("tessaron.order");
  const name = useLineName()(line);
  const item = useCatalog().data?.find(line.brand, line.catalogItemId)?.item;
  const unseen = isUnseen(line);

  function step(nextQty: number) {
    leaveToStaff(line);
    void stepLine(line, nextQty - qty);
  }

  function remove() {
    leaveToStaff(line);
    void act("remove", () => removeLine(line));
  }

  return (
    <div className="flex flex-col gap-1 px-2 pb-1">
      {unseen && (
        <div className="flex items-center justify-between gap-2">
          {line.measure ? (
            <Button
              variant="outline"
              icon={Scale}
              disabled={atTable}
              onClick={() => act("amount", () => editAmount(line, name))}
            >
              {quantityText(line.qtyMilli, line.measure)}
            </Button>
          ) : (
            <Stepper aria-label={t("quantity")} min={atTable ? 0 : 1} value={qty} onChange={step} />
          )}
          <ConfirmButton variant="ghost" size="sm" icon={Trash2} onConfirm={remove}>
            {t("remove")}
          </ConfirmButton>
        </div>
      )}
      <div className="flex">
        {unseen && item?.modifications?.length ? (
          <LineButton
            icon={SlidersHorizontal}
            label={t("options")}
            action={() => editOptions(sale, line, name, item)}
          />
        ) : null}
        {unseen && (
          <LineButton icon={MessageSquareText} label={t("note")} action={() => editNote(line, name)} />
        )}
        {unseen && item && order.orderType === "dine_in" && (
          <LineButton
            icon={ShoppingBag}
            label={t("to_go_badge")}
            pressed={line.toGo}
            action={() => toggleToGo(line)}
          />
        )}
        {!atTable && (
          <>
            <LineButton
              icon={Percent}
              label={t("discount")}
              action={() => giveDiscount({ order, line, title: t("discount_named", { item: name }) })}
            />
            <LineButton icon={Gift} label={t("comp")} action={() => compLine(line, name)} />
            {!unseen && (
              <LineButton icon={Ban} label={t("void")} danger action={() => voidLine(line, name)} />
            )}
          </>
        )}
      </div>
    </div>
  );
}

interface LineButtonProps {
  icon: LucideIcon;
  label: string;
  action(): Promise<unknown>;
  pressed?: boolean;
  danger?: boolean;
}

function LineButton({ icon, label, action, pressed, danger }: LineButtonProps) {
  return (
    <Button
      variant="ghost"
      icon={icon}
      aria-pressed={pressed}
      className={cn(
        "h-12 min-w-0 flex-auto flex-col gap-0 px-0 text-caption text-fg-muted",
        pressed && "text-primary-fg",
        danger && "text-status-danger-fg",
      )}
      onClick={() => act(label, action)}
    >
      <span className="max-w-full truncate text-xs">{label}</span>
    </Button>
  );
}
