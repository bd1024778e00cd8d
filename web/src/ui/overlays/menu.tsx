import { Check, type LucideIcon } from "lucide-react";
import { DropdownMenu as Primitive } from "radix-ui";
import type { ComponentProps, ReactElement } from "react";
import { cn } from "../cn";
import { FLOATING_ROW, floatingPanel } from "./floating";

export function Menu({
  trigger,
  className,
  ...content
}: ComponentProps<typeof Primitive.Content> & { trigger: ReactElement }) {
  return (
    <Primitive.Root>
      <Primitive.Trigger asChild>{trigger}</Primitive.Trigger>
      <Primitive.Portal>
        <Primitive.Content align="end" {...floatingPanel("min-w-56", className)} {...content} />
      </Primitive.Portal>
    </Primitive.Root>
  );
}

interface MenuItemProps extends ComponentProps<typeof Primitive.Item> {
  icon?: LucideIcon;
  destructive?: boolean;
  /** Makes it one of several choices, ticked or not. */
  checked?: boolean;
}

export function MenuItem({ icon: Icon, destructive, checked, className, children, ...props }: MenuItemProps) {
  return (
    <Primitive.Item
      role={checked === undefined ? "menuitem" : "menuitemradio"}
      aria-checked={checked}
      className={cn(FLOATING_ROW, destructive && "text-status-danger-fg", className)}
      {...props}
    >
      {Icon && <Icon className={cn(!destructive && "text-fg-muted")} />}
      {children}
      {checked && <Check className="ms-auto text-primary-fg" />}
    </Primitive.Item>
  );
}

export function MenuSeparator() {
  return <Primitive.Separator className="-mx-1.5 my-1.5 h-px bg-border" />;
}
