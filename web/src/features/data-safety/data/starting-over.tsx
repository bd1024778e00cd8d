import { useState } from "react";
import { useIsMaster } from "@/domain/device";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { DeviceResetButton } from "@/parts/device-reset";
import { ActionRow, Button, FormSection } from "@/ui";
import { rememberCleared } from "./cleared-notice";
import { type Deletion, DeletionDialog } from "./deletion-dialog";

const CLEAR: Deletion = {
  name: "clear",
  run: async (typed) => rememberCleared(await unwrap(commands.clearTradingHistory(typed))),
};
const RESET_SETUP: Deletion = {
  name: "reset_setup",
  run: (typed) => unwrap(commands.resetVenueSetup(typed)),
};
const ERASE: Deletion = { name: "erase", run: (typed) => unwrap(commands.factoryResetMaster(typed)) };

export function StartingOver() {
  const t = useT("tessaron.data");
  const isMaster = useIsMaster();
  const [chosen, setChosen] = useState<Deletion>();
  // A terminal that cleared its copy of the books would only fetch them again.
  const offered = isMaster ? [CLEAR, RESET_SETUP, ERASE] : [ERASE];

  return (
    <>
      <FormSection title={t("starting_over")} description={t("starting_over_hint")}>
        {!isMaster && (
          <ActionRow label={t("unpair")} hint={t("unpair_hint")}>
            <DeviceResetButton variant="outline" />
          </ActionRow>
        )}
        {offered.map((deletion) => (
          <ActionRow key={deletion.name} label={t(deletion.name)} hint={t(`${deletion.name}_hint`)}>
            <Button variant="outline" className="text-status-danger-fg" onClick={() => setChosen(deletion)}>
              {t(`${deletion.name}_button`)}
            </Button>
          </ActionRow>
        ))}
      </FormSection>
      {chosen && <DeletionDialog deletion={chosen} onClose={() => setChosen(undefined)} />}
    </>
  );
}
