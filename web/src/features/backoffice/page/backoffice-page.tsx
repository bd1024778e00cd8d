import { useManaged } from "@/domain/backoffice/connection";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { FormSection, ListRow, LoadingState } from "@/ui";
import { DailyCloses } from "./closes";
import { Connection } from "./connection";
import { Offer } from "./offer";
import { SyncedData } from "./synced-data";

export function BackofficePage() {
  const t = useT("tessaron.backoffice");
  const { viewOnly } = usePageAccess();
  const connected = useManaged();
  if (connected === undefined) return <LoadingState />;

  return (
    <fieldset disabled={viewOnly} className="contents">
      {connected ? (
        <>
          <Connection />
          <SyncedData />
          <DailyCloses />
        </>
      ) : (
        <Offer />
      )}
      <FormSection title={t("ownership")}>
        <ListRow title={t("owned")} description={t("owned_list")} />
        <ListRow title={t("local")} description={t("local_list")} />
      </FormSection>
    </fieldset>
  );
}
