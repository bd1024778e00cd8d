import { useEffect, useState } from "react";
import { useT } from "@/i18n";
import { Button, type ButtonProps } from "./button";

const ARMED_MS = 3000;

/** Whether a control waits for its second press: it forgets after three seconds. */
export function useArmed() {
  const [armed, setArmed] = useState(false);
  useEffect(() => {
    if (!armed) return;
    const timer = setTimeout(() => setArmed(false), ARMED_MS);
    return () => clearTimeout(timer);
  }, [armed]);
  return [armed, setArmed] as const;
}

/** A button for something that cannot be undone: it acts on a second press within three seconds. */
export function ConfirmButton({
  onConfirm,
  children,
  ...props
}: Omit<ButtonProps, "onClick"> & { onConfirm: () => void }) {
  const t = useT();
  const [armed, setArmed] = useArmed();

  function press() {
    setArmed(!armed);
    if (armed) onConfirm();
  }

  const armedLook: ButtonProps = { variant: "destructive", size: "default", "aria-label": undefined };
  return (
    <Button {...props} {...(armed && armedLook)} onClick={press}>
      {/* Its own words keep their room, so that it never shrinks away from under the finger. */}
      <span className="grid text-center *:col-start-1 *:row-start-1 empty:hidden">
        {children && <span className={armed ? "invisible" : undefined}>{children}</span>}
        {armed && <span>{t("common.press_again")}</span>}
      </span>
    </Button>
  );
}
