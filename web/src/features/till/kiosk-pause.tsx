import { Pause, Play } from "lucide-react";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { type NativeQuery, useNative } from "@/native/query";
import { Button, cn, TONE_SURFACE, useSingleFlight } from "@/ui";

const kiosksQuery: NativeQuery<{ paired: boolean; paused: boolean }> = {
  key: ["kiosks", "pause"],
  async read() {
    const [devices, pause] = await Promise.all([
      unwrap(commands.listPairedDevices()),
      unwrap(commands.getKioskPause()),
    ]);
    return {
      paired: devices.some(({ role, active }) => role === "kiosk" && active),
      paused: pause?.paused ?? false,
    };
  },
  reloadOn: ["kiosk.", "device.", "config."],
};

/** Stops every kiosk from taking orders while the kitchen catches up. */
export function KioskPause() {
  const t = useT("tessaron.order");
  const kiosks = useNative(kiosksQuery).data;
  const { run, running } = useSingleFlight();
  if (!kiosks?.paired) return null;
  return (
    <Button
      variant="outline"
      size="sm"
      icon={kiosks.paused ? Play : Pause}
      className={cn(kiosks.paused && TONE_SURFACE.warn)}
      busy={running !== undefined}
      onClick={() =>
        run("toggle", () => submitWithApproval(kiosks.paused ? "kiosk.resume" : "kiosk.pause", {}))
      }
    >
      {t(kiosks.paused ? "kiosks_paused" : "kiosks_ordering")}
    </Button>
  );
}
