import { useT } from "@/i18n";
import { Button } from "../controls/button";

interface SubmitActionsProps {
  /** Names the act: "Save changes" rather than "OK". */
  label: string;
  onCancel(): void;
  busy?: boolean;
  disabled?: boolean;
  destructive?: boolean;
}

/** The footer of a dialog that is a form: Cancel, then the button that submits it. */
export function SubmitActions({ label, onCancel, busy, disabled, destructive }: SubmitActionsProps) {
  const t = useT();
  return (
    <>
      <Button variant="outline" onClick={onCancel}>
        {t("common.cancel")}
      </Button>
      <Button type="submit" variant={destructive ? "destructive" : "default"} busy={busy} disabled={disabled}>
        {label}
      </Button>
    </>
  );
}
