import { useState } from "react";
import { useDates } from "@/domain/dates";
import { useProfile } from "@/domain/device";
import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { Band, toast } from "@/ui";

export function TrainingBanner() {
  const t = useT("tessaron.training");
  const dates = useDates();
  const training = useProfile()?.training;
  const [leaving, setLeaving] = useState(false);
  if (!training) return null;

  // Success restarts the application, so only a failure frees the button.
  function leave() {
    setLeaving(true);
    unwrap(commands.leaveTraining()).catch((error) => {
      toast.error(failureText(error));
      setLeaving(false);
    });
  }

  return (
    <Band tone="warn" action={{ label: t("leave"), disabled: leaving, run: leave }}>
      {t("banner", { time: dates.time(training.startedAt) })}
    </Band>
  );
}
