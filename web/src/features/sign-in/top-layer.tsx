import { type ReactNode, type SyntheticEvent, useLayoutEffect, useRef } from "react";
import { createPortal } from "react-dom";
import { useWindowKey } from "./use-window-key";

const keepToItself = (event: SyntheticEvent) => event.stopPropagation();

/**
 * Covers the window, open dialogs included, and leaves everything underneath inert and exactly as it was:
 * no dialog below takes a touch or Escape here for a wish to close it.
 */
export function TopLayer({ label, children }: { label: string; children: ReactNode }) {
  const dialog = useRef<HTMLDialogElement>(null);

  useLayoutEffect(() => {
    const element = dialog.current;
    element?.showModal();
    element?.focus();
    // Closing, unlike removing, hands the focus back to where it was.
    return () => element?.close();
  }, []);

  useWindowKey((event) => {
    if (event.key !== "Escape") return;
    event.preventDefault();
    event.stopPropagation();
  });

  return createPortal(
    <dialog
      ref={dialog}
      tabIndex={-1}
      aria-label={label}
      className="pointer-events-auto size-full max-h-none max-w-none outline-none"
      onClose={(event) => event.currentTarget.showModal()}
      onPointerDown={keepToItself}
      onWheel={keepToItself}
      onTouchMove={keepToItself}
    >
      {children}
    </dialog>,
    document.body,
  );
}
