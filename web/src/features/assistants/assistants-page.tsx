import { isTraining } from "@/domain/device";
import { failureText } from "@/domain/failures";
import { devicesQuery } from "@/domain/network";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Banner, ErrorState, LoadingState } from "@/ui";
import { AssistantList } from "./assistant-list";
import { ConnectSection } from "./connect-section";
import { doorQuery, isAssistant } from "./door";
import { DoorSection } from "./door-section";

export function AssistantsPage() {
  const t = useT("tessaron.assistants");
  const training = isTraining();
  const door = useNative(training ? null : doorQuery);
  const devices = useNative(training ? null : devicesQuery);
  const failed = door.error ?? devices.error;
  const assistants = devices.data?.filter(isAssistant);
  if (training) return <Banner title={t("training")}>{t("training_hint")}</Banner>;
  if (!door.data || !assistants) {
    const retry = () => Promise.all([door.refetch(), devices.refetch()]);
    return failed ? <ErrorState message={failureText(failed)} onRetry={retry} /> : <LoadingState />;
  }

  return (
    <>
      <DoorSection status={door.data} />
      <ConnectSection status={door.data} assistants={assistants} />
      <AssistantList assistants={assistants} />
    </>
  );
}
