import { GraduationCap } from "lucide-react";
import { useIsMaster } from "@/domain/device";
import { useSignedInStaff } from "@/domain/session";
import { submitWithApproval } from "@/domain/submit";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { ActionRow, Button, confirm, FormSection } from "@/ui";

const untilTheRestart = new Promise<never>(() => {});

export function TrainingSection() {
  const t = useT("tessaron.training");
  const isMaster = useIsMaster();
  const staffId = useSignedInStaff()?.id ?? "";
  const { busy, attempt } = useAttempt();

  async function start() {
    const description = isMaster ? `${t("confirm_body")} ${t("confirm_master")}` : t("confirm_body");
    if (!(await confirm({ title: t("confirm_title"), description, confirmLabel: t("start") }))) return;
    await attempt(async () => {
      if (await submitWithApproval("training.start", {}, t("start"))) {
        await unwrap(commands.enterTraining(staffId));
        // The application restarts into training; until then the button stays busy.
        await untilTheRestart;
      }
    });
  }

  return (
    <FormSection title={t("title")}>
      <ActionRow label={t("practise")} hint={t("practise_hint")}>
        <Button variant="outline" icon={GraduationCap} busy={busy} onClick={start}>
          {t("start")}
        </Button>
      </ActionRow>
    </FormSection>
  );
}
