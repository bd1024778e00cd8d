import type { ReactNode } from "react";
import { cn } from "../cn";
import { useSingleFlight } from "../single-flight";
import {
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogLayer,
  type DialogLayerProps,
  type DialogSize,
  DialogTitle,
} from "./dialog";
import { SubmitActions } from "./submit-actions";

/** The one thing that a dialog which is a form does. */
export interface DialogAct {
  /** Names the act: "Save changes" rather than "OK". */
  label: string;
  /** Enough has been entered. */
  ready: boolean;
  /** Runs on Enter or on its button, one at a time. It closes the dialog itself once it went through. */
  run(): Promise<unknown>;
  destructive?: boolean;
}

interface ModalProps extends Omit<DialogLayerProps, "title" | "onSubmit"> {
  /** Leave it out for a dialog that is only drawn while it is open. */
  open?: boolean;
  onClose: () => void;
  title: ReactNode;
  description?: ReactNode;
  /** The buttons, the main one last. They stay in view while the body scrolls. */
  footer?: ReactNode;
  /** Makes it a form: Enter in a field, or a button of type "submit", calls this. */
  onSubmit?: () => void;
  /** Makes it a form that does one thing: Cancel and the act's button come last in the footer, after any `footer`. */
  act?: DialogAct;
}

/** Sorts a modal's properties into its root's, its layer's and what is drawn inside. */
function useModalParts({
  open = true,
  onClose,
  title,
  description,
  footer: others,
  onSubmit: submitted,
  act,
  children,
  ...layer
}: ModalProps) {
  const { run, running } = useSingleFlight();
  const onSubmit = act ? () => act.ready && run("act", act.run) : submitted;
  const footer = act ? (
    <>
      {others}
      <SubmitActions
        label={act.label}
        onCancel={onClose}
        busy={running !== undefined}
        disabled={!act.ready}
        destructive={act.destructive}
      />
    </>
  ) : (
    others
  );
  const body = (
    <>
      {children && (
        <div className="-mx-5 -my-1 flex min-h-0 flex-auto flex-col gap-4 overflow-y-auto px-5 py-1">
          {children}
        </div>
      )}
      {footer && <DialogFooter>{footer}</DialogFooter>}
    </>
  );
  const form = (
    <form
      noValidate
      className="contents"
      onSubmit={(event) => {
        event.preventDefault();
        // React carries events through portals, up to the form of a dialog underneath.
        event.stopPropagation();
        onSubmit?.();
      }}
    >
      {body}
    </form>
  );
  return {
    root: { open, onOpenChange: (isOpen: boolean) => isOpen || onClose() },
    layer: description ? layer : { "aria-describedby": undefined, ...layer },
    inside: (
      <>
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          {description && <DialogDescription>{description}</DialogDescription>}
        </DialogHeader>
        {onSubmit ? form : body}
      </>
    ),
  };
}

/** A centred dialog: title, scrolling body, buttons. */
export function Modal({ size, ...props }: ModalProps & { size?: DialogSize }) {
  const { root, layer, inside } = useModalParts(props);
  return (
    <Dialog {...root}>
      <DialogContent size={size} {...layer}>
        {inside}
      </DialogContent>
    </Dialog>
  );
}

// A sheet starts below the notifications while they show (`--notice-clear`), as a dialog does.
const SHEET_SIDES = {
  end: "top-(--notice-clear,0px) bottom-0 end-0 w-full max-w-lg border-s [--slide-from:100%] rtl:[--slide-from:-100%]",
  start:
    "top-(--notice-clear,0px) bottom-0 start-0 w-full max-w-sm border-e [--slide-from:-100%] rtl:[--slide-from:100%]",
  bottom:
    "inset-x-0 bottom-0 max-h-[min(92dvh,calc(100dvh-var(--notice-clear,0px)))] rounded-t-2xl border-t [--slide-from:0_100%]",
};

/** A dialog that slides in from an edge, for the details of something in the list behind it. */
export function Sheet({
  side = "end",
  className,
  ...props
}: ModalProps & { side?: keyof typeof SHEET_SIDES }) {
  const { root, layer, inside } = useModalParts(props);
  return (
    <Dialog {...root}>
      <DialogLayer
        data-slot="sheet-content"
        className={cn(
          "data-[state=closed]:animate-slide-out data-[state=open]:animate-slide-in",
          SHEET_SIDES[side],
          className,
        )}
        {...layer}
      >
        {inside}
      </DialogLayer>
    </Dialog>
  );
}
