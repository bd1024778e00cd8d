import { CircleAlert, CircleCheck, Info, TriangleAlert, X } from "lucide-react";
import { type CSSProperties, useEffect } from "react";
import { createPortal } from "react-dom";
import { Toaster } from "sonner";
import { useT } from "@/i18n";
import { Spinner } from "../display/spinner";
import { TONE_SURFACE } from "../tone";
import { followNoticeBand } from "./notice-band";

export { toast } from "sonner";

const ICONS = {
  success: <CircleCheck />,
  error: <CircleAlert />,
  warning: <TriangleAlert />,
  info: <Info />,
  loading: <Spinner />,
  close: <X />,
};

/*
 * Side by side, the icon, the words, the action and the close button. On a phone the action would leave the words
 * a column one letter wide: there the words keep the line with the icon and the close button, and the action goes
 * under them (sonner puts the close button first and the action last; `order` lays them out).
 */
const CLASSES = {
  toast:
    "pointer-events-auto flex w-full items-center gap-3 rounded-xl border py-1.5 ps-4 pe-1.5 font-sans shadow-overlay not-data-type:bg-surface-elevated max-sm:flex-wrap max-sm:gap-y-0",
  success: TONE_SURFACE.ok,
  error: TONE_SURFACE.danger,
  warning: TONE_SURFACE.warn,
  info: TONE_SURFACE.info,
  loading: TONE_SURFACE.neutral,
  icon: "relative size-5 shrink-0",
  content: "min-w-0 flex-1 py-1.5 wrap-anywhere max-sm:basis-[calc(100%-6rem)]",
  title: "font-semibold",
  description: "whitespace-pre-line text-caption",
  actionButton:
    "h-11 shrink-0 rounded-lg px-2 font-bold text-caption underline underline-offset-4 max-sm:order-2 max-sm:ms-6",
  closeButton:
    "order-last grid size-11 shrink-0 place-items-center rounded-lg text-caption hover:bg-fg/7 max-sm:order-1 max-sm:self-start",
};

/**
 * Where `toast.success(…)` and its kin appear: top centre, above every dialog, which keep their controls
 * out from under them (`notice-band.ts`).
 */
export function NotificationHost() {
  const t = useT();
  useEffect(followNoticeBand, []);
  return createPortal(
    <Toaster
      position="top-center"
      offset={{ top: 80 }}
      mobileOffset={{ top: 80 }}
      expand
      closeButton
      icons={ICONS}
      containerAriaLabel={t("common.notifications")}
      style={{ "--width": "26rem" } as CSSProperties}
      toastOptions={{ unstyled: true, classNames: CLASSES, closeButtonAriaLabel: t("common.close") }}
    />,
    document.body,
  );
}
