import { Popover as Primitive } from "radix-ui";
import type { ComponentProps, ReactElement } from "react";
import { floatingPanel } from "./floating";

interface PopoverProps extends ComponentProps<typeof Primitive.Content> {
  trigger: ReactElement;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
}

export function Popover({ trigger, open, onOpenChange, className, ...content }: PopoverProps) {
  return (
    // Modal, so that it scrolls inside a dialog and the touch that closes it presses nothing else.
    <Primitive.Root modal open={open} onOpenChange={onOpenChange}>
      <Primitive.Trigger asChild>{trigger}</Primitive.Trigger>
      <Primitive.Portal>
        <Primitive.Content align="start" {...floatingPanel("p-3", className)} {...content} />
      </Primitive.Portal>
    </Primitive.Root>
  );
}
