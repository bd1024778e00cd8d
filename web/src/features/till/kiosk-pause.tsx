import { Pause, Play } from "lucide-react";
import { useModule } from "@/domain/modules";
import { pairedDevicesQuery } from "@/domain/network";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { type NativeQuery, useNative } from "@/native/query";
import { Button, cn, TONE_SURFACE, useSingleFlight } from "@/ui";

const pausedQuery: NativeQuery<boolean> = {
  key: ["kioskPause"],
  read: async () => (await unwrap(commands.getKioskPause()))?.paused ?? false,
  reloadOn: ["kiosk.", "config."],
};

/** Stops every kiosk from taking orders while the kitchen catches up. Shown only while kiosks are on and paired. */
export function KioskPause() {
  const t = useT("tessaron.order");
  const devices = useNative(pairedDevicesQuery).data;
  const paused = useNative(pausedQuery).data;
  const { run, running } = useSingleFlight();
  const enabled = useModule("kiosk");
  if (!enabled || !devices?.some(({ role, active }) => role === "kiosk" && active)) return null;
  return (
    <Button
      variant="outline"
      size="sm"
      icon={paused ? Play : Pause}
      className={cn(paused && TONE_SURFACE.warn)}
      busy={running !== undefined}
      onClick={() => run("toggle", () => submitWithApproval(paused ? "kiosk.resume" : "kiosk.pause", {}))}
    >
      {t(paused ? "kiosks_paused" : "kiosks_ordering")}
    </Button>
  );
}
