import { useT } from "@/i18n";
import { Badge, type Tone } from "@/ui";

const TONES: Record<string, Tone> = { open: "info", closed: "ok", voided: "danger", written_off: "warn" };

export function StatusBadge({ status }: { status: string }) {
  const t = useT("tessaron.status");
  return (
    <Badge tone={TONES[status]} dot={status === "open"}>
      {t(status)}
    </Badge>
  );
}
