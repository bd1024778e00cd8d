// Turning intake off, and forgetting it: each behind its question, each followed by a restart of the engine.

import { forgetDeviceCredential } from "@/domain/external-order/device-session";
import { listings } from "@/domain/external-order/intake-service";
import { showFailure } from "@/domain/failures";
import { saveSettings } from "@/domain/settings";
import { t } from "@/i18n";
import { reload } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { confirm, toast } from "@/ui";
import { forgetEntries } from "./draft";
import { clearProductCounts } from "./product-counts";
import { restartIntake } from "./use-intake";

const text = (key: string) => t(`tessaron.intake_settings.${key}`);

export async function turnIntakeOff(): Promise<void> {
  const agreed = await confirm({
    title: text("off_ask"),
    description: text("off_hint"),
    confirmLabel: text("off"),
    cancelLabel: text("keep_receiving"),
    destructive: true,
  });
  if (!agreed) return;
  try {
    await saveSettings([venueSettings.intakeEnabled.key, "false"]);
    restartIntake();
  } catch (error) {
    showFailure(error);
  }
}

/** The plugin's uninstall: the connection and the credential go, the orders taken and what was sent stay. */
export async function forgetIntake(): Promise<void> {
  const agreed = await confirm({
    title: text("forget_ask"),
    description: text("forget_hint"),
    confirmLabel: text("forget"),
    destructive: true,
  });
  if (!agreed) return;
  try {
    await saveSettings(...forgetEntries());
  } catch (error) {
    showFailure(error);
    return;
  }
  await forgetDeviceCredential();
  await listings.clear();
  clearProductCounts();
  restartIntake();
  await reload(["intake"]);
  toast.success(text("forgotten"));
}
