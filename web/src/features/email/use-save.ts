import { useCallback } from "react";
import { showFailure } from "@/domain/failures";
import { t } from "@/i18n";

/** Runs a write of the settings and shows its failure in the page's words. */
export function useSave() {
  return useCallback(async (write: () => Promise<unknown>): Promise<boolean> => {
    try {
      await write();
      return true;
    } catch (error) {
      showFailure(error, t("tessaron.email.save_failed"));
      return false;
    }
  }, []);
}
