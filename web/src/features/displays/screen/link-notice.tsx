import { CircleArrowUp, Unplug } from "lucide-react";
import { useIsMaster, useLinkStatus } from "@/domain/device";
import { useT } from "@/i18n";
import { cn } from "@/ui";

/**
 * Says so while what the screen shows may be behind: the master cannot be reached, or this device stopped at what
 * its master's newer version recorded. It goes by itself.
 */
export function LinkNotice() {
  const t = useT("tessaron.display");
  const status = useLinkStatus();
  const isMaster = useIsMaster();
  if (isMaster || status === "live" || status === "unconfigured") return null;
  const connecting = status === "connecting";
  const behind = status === "behind_master";
  const Icon = behind ? CircleArrowUp : Unplug;
  return (
    <p
      role={connecting ? "status" : "alert"}
      className={cn(
        "flex shrink-0 items-center justify-center gap-2 px-4 py-2 text-center font-semibold text-caption",
        connecting || behind ? "bg-status-warn text-black" : "bg-status-danger text-white",
      )}
    >
      <Icon className="shrink-0" />
      {t(connecting ? "master_connecting" : behind ? "behind_master" : "master_gone")}
    </p>
  );
}
