// The cash drawer: the printer it hangs on and when it opens. Saved with the settings save bar.

import { Banknote } from "lucide-react";
import { isTraining } from "@/domain/device";
import { failureText } from "@/domain/failures";
import { DRAWER_TRIGGERS, drawer } from "@/domain/printing/config";
import { actingStaffId, recordDrawerOpening } from "@/domain/printing/jobs";
import { printers, targetOf } from "@/domain/printing/printers";
import { useSetting } from "@/domain/settings";
import { usePageAccess, useSettingsDraft } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { Button, Checkboxes, FormRow, FormSection, optionsOf, Select, toast } from "@/ui";
import { drawerProblems } from "./drawer-problems";

const SETTINGS = { drawer };
const NONE = "";

export function DrawerSection() {
  const t = useT("tessaron.printers");
  const list = useSetting(printers);
  const { viewOnly } = usePageAccess();
  const { draft, patch } = useSettingsDraft(SETTINGS, {
    label: t("drawer_title"),
    problems: ({ drawer }) => drawerProblems(drawer, t("drawer_needs_printer")),
  });
  const chosen = draft.drawer;
  const kickOn = chosen?.kickOn ?? ["cash_tender"];
  const rollPrinters = list.filter(({ transport }) => transport !== "document");

  async function testKick() {
    const printer = list.find(({ id }) => id === chosen?.printerId);
    const target = printer && targetOf(printer);
    if (!printer || !target) return toast.error(t("drawer_pick_first"));
    const staffId = actingStaffId();
    try {
      await unwrap(commands.openCashDrawer({ target, actorStaffId: staffId === "system" ? "" : staffId }));
    } catch (error) {
      return toast.error(t("drawer_kick_failed"), { description: failureText(error) });
    }
    recordDrawerOpening("test", staffId);
    toast.success(t("drawer_kicked"));
  }

  return (
    <FormSection title={t("drawer_title")} description={t("drawer_hint")}>
      <FormRow label={t("drawer_printer")} hint={t("drawer_printer_hint")}>
        <Select
          className="w-64 narrow:w-full"
          disabled={viewOnly}
          value={chosen ? (chosen.printerId ?? NONE) : NONE}
          options={[
            { value: NONE, label: t("drawer_none") },
            ...rollPrinters.map(({ id, name }) => ({ value: id, label: name })),
          ]}
          onChange={(printerId) =>
            patch({ drawer: printerId === NONE ? undefined : { ...chosen, kickOn, printerId } })
          }
        />
      </FormRow>
      {chosen && (
        <>
          <FormRow label={t("drawer_kick_on")}>
            <Checkboxes
              className="flex flex-col gap-2"
              disabled={viewOnly}
              options={optionsOf(DRAWER_TRIGGERS, (trigger) => t(`kick_${trigger}`))}
              value={kickOn}
              onChange={(ticked) => patch({ drawer: { ...chosen, kickOn: ticked } })}
            />
          </FormRow>
          <FormRow label={t("drawer_test")} hint={isTraining() ? t("drawer_training") : undefined}>
            <Button variant="outline" icon={Banknote} onClick={testKick}>
              {t("drawer_test")}
            </Button>
          </FormRow>
        </>
      )}
    </FormSection>
  );
}
