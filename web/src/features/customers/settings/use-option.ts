import type { Setting } from "@/domain/settings";
import { useInstantSetting } from "@/domain/settings-page";
import { useT } from "@/i18n";

/** A setting of this page, which is written as it is touched. */
export function useOption<T>(setting: Setting<T>) {
  const t = useT("tessaron.customers.settings");
  return useInstantSetting(setting, t("toast_failed"));
}
