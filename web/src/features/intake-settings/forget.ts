// Turning intake off, and forgetting it: each behind its question, each followed by a restart of the engine.

import { showFailure } from "@/domain/failures";
import { saveSettings } from "@/domain/settings";
import { t } from "@/i18n";
import { reload } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { listings } from "@/services/intake/intake-service";
import { forgetDeviceCredential } from "@/services/order-bridge/device-session";
import { confirm, toast } from "@/ui";
import { forgetEntries } from "./draft";
import { clearProductCounts } from "./product-counts";
import { restartIntake } from "./use-intake";

const text = (key: string) => t(`tessaron.intake_settings.${key}`);

/** Asks before the intake stops: the question is "<act>_ask", its hint "<act>_hint" and its button the act. */
const agreesTo = (act: "off" | "forget", cancelLabel?: string) =>
  confirm({
    title: text(`${act}_ask`),
    description: text(`${act}_hint`),
    confirmLabel: text(act),
    cancelLabel,
    destructive: true,
  });

export async function turnIntakeOff(): Promise<void> {
  if (!(await agreesTo("off", text("keep_receiving")))) return;
  try {
    await saveSettings([venueSettings.intakeEnabled.key, "false"]);
    restartIntake();
  } catch (error) {
    showFailure(error);
  }
}

/** The plugin's uninstall: the connection and the credential go, the orders taken and what was sent stay. */
export async function forgetIntake(): Promise<void> {
  if (!(await agreesTo("forget"))) return;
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
