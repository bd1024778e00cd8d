import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { confirm } from "@/ui";
import { askDeviceManager } from "./manager-pin";

/** Makes this terminal the master, after a warning and a manager's PIN, and starts the window afresh. */
export async function promote(masterAnswers: boolean): Promise<void> {
  const agreed = await confirm({
    title: t("tessaron.connection.promote_question"),
    description: t(`tessaron.connection.${masterAnswers ? "promote_warning_live" : "promote_warning"}`),
    confirmLabel: t("tessaron.connection.promote_confirm"),
    destructive: true,
  });
  const manager = agreed && (await askDeviceManager(t("tessaron.connection.promote_act")));
  if (!manager) return;
  await unwrap(commands.promoteToMaster({ staffId: manager.staffId, pinProof: manager.pinProof }));
  location.reload();
}
