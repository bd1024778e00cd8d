import { useState } from "react";
import { createPortal } from "react-dom";
import { useIsMaster } from "@/domain/device";
import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { resetDevice } from "@/native/lifecycle";
import { Button, type ButtonVariant, confirm, LoadingState, Modal, toast } from "@/ui";

/** Wipes a replica and returns it to set-up. On a master it only says where that is done instead. */
export function DeviceResetButton({
  variant = "destructive",
  label,
}: {
  variant?: ButtonVariant;
  label?: string;
}) {
  const t = useT("tessaron.device_reset");
  const isMaster = useIsMaster();
  const [step, setStep] = useState<"idle" | "explaining" | "resetting">("idle");

  async function askAndReset() {
    const question = {
      title: t("title"),
      description: t("body"),
      confirmLabel: t("confirm"),
      destructive: true,
    };
    if (!(await confirm(question))) return;
    setStep("resetting");
    // Success restarts the application.
    resetDevice().catch((error) => {
      toast.error(failureText(error));
      setStep("idle");
    });
  }

  return (
    <>
      <Button variant={variant} onClick={isMaster ? () => setStep("explaining") : askAndReset}>
        {label ?? t("button")}
      </Button>
      {step === "explaining" && (
        <Modal title={t("master_title")} description={t("master_body")} onClose={() => setStep("idle")} />
      )}
      {step === "resetting" &&
        createPortal(<LoadingState variant="fullscreen" label={t("resetting")} />, document.body)}
    </>
  );
}
