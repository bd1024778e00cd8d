import { X } from "lucide-react";
import { Dialog as Primitive } from "radix-ui";
import type { ComponentProps, ReactNode } from "react";
import { useT } from "@/i18n";
import { cn } from "../cn";

/** The parts of a dialog. Most screens need only `Modal` or `Sheet`, which put them together. */

const SIZES = { sm: "max-w-sm", md: "max-w-lg", lg: "max-w-2xl", xl: "max-w-4xl", full: "max-w-[95vw]" };

export type DialogSize = keyof typeof SIZES;

export function Dialog(props: ComponentProps<typeof Primitive.Root>) {
  return <Primitive.Root data-slot="dialog" {...props} />;
}

export interface DialogLayerProps extends ComponentProps<typeof Primitive.Content> {
  showCloseButton?: boolean;
  /** Ignores Escape and presses outside. */
  preventOutsideClose?: boolean;
  container?: HTMLElement | null;
}

interface LayerProps extends DialogLayerProps {
  /** Places the content on the screen, around it. */
  place?: (content: ReactNode) => ReactNode;
}

/** Focus rests on the dialog itself, so that no keyboard pops up and Enter presses nothing unasked. */
function focusDialogItself(event: Event) {
  event.preventDefault();
  if (event.currentTarget instanceof HTMLElement) event.currentTarget.focus();
}

const isOnNotification = (event: Event) =>
  event.target instanceof Element && event.target.closest("[data-sonner-toaster]");

/** The overlay, the focus trap and the close button, without a shape. */
export function DialogLayer({
  showCloseButton = true,
  preventOutsideClose = false,
  container,
  className,
  children,
  place = (content) => content,
  ...props
}: LayerProps) {
  const t = useT();
  const content = (
    <Primitive.Content
      className={cn(
        "fixed z-50 flex flex-col gap-4 bg-surface p-5 text-fg shadow-overlay outline-none",
        className,
      )}
      onOpenAutoFocus={focusDialogItself}
      onEscapeKeyDown={(event) => preventOutsideClose && event.preventDefault()}
      onInteractOutside={(event) =>
        (preventOutsideClose || isOnNotification(event)) && event.preventDefault()
      }
      {...props}
    >
      {children}
      {showCloseButton && (
        <Primitive.Close
          data-slot="dialog-close"
          aria-label={t("common.close")}
          className="absolute end-3 top-3 grid size-11 min-h-[44px] min-w-[44px] place-items-center rounded-lg text-fg-muted hover:bg-fg/7"
        >
          <X />
        </Primitive.Close>
      )}
    </Primitive.Content>
  );
  return (
    <Primitive.Portal data-slot="dialog-portal" container={container}>
      <Primitive.Overlay
        data-slot="dialog-overlay"
        className="fixed inset-0 z-50 bg-black/50 data-[state=closed]:animate-fade-out data-[state=open]:animate-fade-in"
      />
      {place(content)}
    </Primitive.Portal>
  );
}

/**
 * Above the dialog lie at least 1rem and the notifications while they show (`--notice-clear`). The rows
 * before and after it share what is left, so a dialog that fits is centred and a taller one starts below
 * the notices.
 */
function centred(content: ReactNode) {
  return (
    <div
      data-slot="dialog-place"
      className="pointer-events-none fixed inset-0 z-50 grid grid-rows-[minmax(max(1rem,var(--notice-clear,0px)),1fr)_auto_minmax(1rem,1fr)] justify-items-center"
    >
      {content}
    </div>
  );
}

export function DialogContent({
  size = "md",
  className,
  ...props
}: DialogLayerProps & { size?: DialogSize }) {
  return (
    <DialogLayer
      data-slot="dialog-content"
      place={centred}
      className={cn(
        "pointer-events-auto relative row-start-2 max-h-[calc(100dvh-1rem-max(1rem,var(--notice-clear,0px)))] w-[calc(100vw-2rem)] overflow-y-auto overflow-x-hidden rounded-2xl border",
        "data-[state=closed]:animate-zoom-out data-[state=open]:animate-zoom-in",
        SIZES[size],
        className,
      )}
      {...props}
    />
  );
}

export function DialogHeader({ className, ...props }: ComponentProps<"div">) {
  return (
    <div
      data-slot="dialog-header"
      className={cn("flex shrink-0 flex-col gap-1 pe-10", className)}
      {...props}
    />
  );
}

export function DialogTitle({ className, ...props }: ComponentProps<typeof Primitive.Title>) {
  return (
    <Primitive.Title data-slot="dialog-title" className={cn("font-bold text-title", className)} {...props} />
  );
}

export function DialogDescription({ className, ...props }: ComponentProps<typeof Primitive.Description>) {
  return (
    <Primitive.Description
      data-slot="dialog-description"
      className={cn("text-fg-muted", className)}
      {...props}
    />
  );
}

export function DialogFooter({ className, ...props }: ComponentProps<"div">) {
  return (
    <div
      data-slot="dialog-footer"
      className={cn(
        "flex shrink-0 flex-col-reverse gap-2 pt-1 sm:flex-row sm:flex-wrap sm:justify-end",
        className,
      )}
      {...props}
    />
  );
}
