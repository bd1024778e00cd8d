import { Printer } from "lucide-react";
import { useFilled } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { Slot } from "@/parts/slot";
import { ask, Button, type ButtonProps } from "@/ui";

/** Opens the X report of an open session, or a copy of a closed one's Z report. */
export function ReportButton({
  kind,
  sessionId,
  ...button
}: ButtonProps & { kind: "x" | "z"; sessionId: string }) {
  const t = useT("tessaron.register");
  if (!useFilled(slots.registerReport)) return null;

  const show = () =>
    ask((close) => <Slot of={slots.registerReport} kind={kind} sessionId={sessionId} onClose={close} />);
  return (
    <Button icon={Printer} onClick={show} {...button}>
      {t(kind === "x" ? "x_report" : "z_copy")}
    </Button>
  );
}
