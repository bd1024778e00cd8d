import { CloudUpload } from "lucide-react";
import { useIsMaster, useProfile } from "@/domain/device";
import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Banner, EmptyState, ErrorState, LoadingState } from "@/ui";
import { ArchivesSection } from "./archives-section";
import { FolderSection } from "./folder-section";
import { hasPassphraseQuery, statusQuery } from "./offsite";
import { SealingSection } from "./sealing-section";
import { Standing } from "./standing";

export function BackupPage() {
  const t = useT("tessaron.backup");
  const isMaster = useIsMaster();
  const inTraining = Boolean(useProfile()?.training);
  const { data: status, error, refetch } = useNative(statusQuery);
  const hasPassphrase = useNative(hasPassphraseQuery).data;

  // The passphrase on this device is the real venue's, even in training.
  if (inTraining) return <Banner tone="warn">{t("in_training")}</Banner>;
  if (!status || hasPassphrase === undefined) {
    return error ? <ErrorState message={failureText(error)} onRetry={refetch} /> : <LoadingState />;
  }
  const { destination, encrypted } = status;
  if (!isMaster) {
    const description = destination
      ? t("master_writes_to", { path: destination.path })
      : t("master_has_none");
    return <EmptyState icon={CloudUpload} title={t("on_master")} description={description} />;
  }
  return (
    <>
      <Standing status={status} lacksPassphrase={encrypted && !hasPassphrase} />
      <FolderSection key={destination?.path} destination={destination} />
      <SealingSection encrypted={encrypted} hasPassphrase={hasPassphrase} />
      {destination && <ArchivesSection hasPassphrase={hasPassphrase} />}
    </>
  );
}
