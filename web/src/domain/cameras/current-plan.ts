// This device's live plan, read as it stands now.

import { type LivePlan, livePlan } from "@/domain/cameras/live-plan";
import type { CameraSettings } from "@/domain/cameras/settings";
import { useDeviceStore } from "@/domain/device";
import { t } from "@/i18n";
import { commands } from "@/native/bindings.gen";

export async function currentLivePlan(
  settings: Pick<CameraSettings, "restreamerUrl" | "hostDeviceId">,
): Promise<LivePlan> {
  const profile = useDeviceStore.getState().profile;
  const device = profile ? { id: profile.deviceId ?? "", role: profile.role } : undefined;
  let devices: { id: string; name: string }[] | undefined;
  if (settings.hostDeviceId && !settings.restreamerUrl) {
    const answer = await commands.listDevices().catch(() => undefined);
    devices = answer?.status === "ok" ? answer.data : undefined;
  }
  return livePlan(
    { ...settings, ...(device && { device }), ...(devices && { devices }) },
    {
      runsOn: (host) => t("tessaron.cameras.video_runs_on", { host }),
      runsElsewhere: () => t("tessaron.cameras.video_runs_elsewhere"),
    },
  );
}
