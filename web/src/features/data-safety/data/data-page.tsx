import { useProfile } from "@/domain/device";
import { useCan } from "@/domain/session";
import { useT } from "@/i18n";
import { Banner } from "@/ui";
import { BackupsSection } from "./backups-section";
import { Figures } from "./figures";
import { Maintenance } from "./maintenance";
import { StartingOver } from "./starting-over";

export function DataPage() {
  const t = useT("tessaron.data");
  const inTraining = Boolean(useProfile()?.training);
  const mayReset = useCan("data.reset");
  return (
    <>
      {inTraining && <Banner tone="warn">{t("in_training")}</Banner>}
      <Figures />
      {!inTraining && <BackupsSection />}
      <Maintenance />
      {mayReset && !inTraining && <StartingOver />}
    </>
  );
}
