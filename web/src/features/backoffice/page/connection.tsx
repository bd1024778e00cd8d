import { Cloud } from "lucide-react";
import { useState } from "react";
import { BACKOFFICE_QUERY, SYNC_KEYS, storedAddress } from "@/domain/backoffice/connection";
import { useDates } from "@/domain/dates";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { getItem } from "@/native/store";
import { SUPPORTED_API_VERSION } from "@/services/backoffice/client";
import { compareApiVersion, useBackofficeHealth } from "@/services/backoffice/health";
import { Button, Disclosure, IconBadge, List, ListRow, TONE_TEXT } from "@/ui";
import { HealthIssues, SEVERITY_TONES } from "../health-issues";
import { DisconnectDialog } from "./disconnect-dialog";
import { PairForm } from "./pair-form";

const VERDICT_TONES = { stale: "warn", ahead: "neutral", unsupported: "danger" } as const;

function ApiVersion({ served }: { served: string | undefined }) {
  const t = useT("tessaron.backoffice");
  const verdict = compareApiVersion(served, SUPPORTED_API_VERSION);
  return (
    <p className="text-fg-muted">
      {served ? t("api_version", { version: served }) : t("api_version_unknown")}{" "}
      {verdict !== "ok" && verdict !== "unknown" && (
        <span className={TONE_TEXT[VERDICT_TONES[verdict]]}>
          {t(`api_version_${verdict}`, { supported: SUPPORTED_API_VERSION })}
        </span>
      )}
    </p>
  );
}

export function Connection() {
  const t = useT("tessaron.backoffice");
  const dates = useDates();
  const name = useSetting(venue.name);
  const health = useBackofficeHealth();
  const [disconnecting, setDisconnecting] = useState(false);
  const link = useNative({
    key: [BACKOFFICE_QUERY, "link"],
    read: async () => ({
      address: await storedAddress(),
      apiVersion: await getItem<string>(SYNC_KEYS.apiVersion),
    }),
  }).data;
  if (!health || !link) return null;

  return (
    <>
      <List>
        <ListRow
          className="flex-wrap"
          leading={<IconBadge icon={Cloud} tone={SEVERITY_TONES[health.severity]} />}
          title={t("connected_to", { name })}
          description={link.address ?? t("no_address")}
          trailing={
            <Button variant="outline" className="narrow:w-full" onClick={() => setDisconnecting(true)}>
              {t("disconnect")}
            </Button>
          }
        />
        <div className="space-y-1 text-caption">
          <HealthIssues issues={health.issues.filter(({ key }) => !key.startsWith("api_"))} />
          {health.lastSuccessAt !== undefined && (
            <p className="text-fg-muted">
              {t("last_contact", { time: dates.dateTime(health.lastSuccessAt) })}
            </p>
          )}
          <ApiVersion served={link.apiVersion} />
        </div>
        <Disclosure label={t("pair_again")} className="py-1! open:pb-3!">
          <PairForm knownAddress={link.address} />
        </Disclosure>
      </List>
      {disconnecting && <DisconnectDialog onClose={() => setDisconnecting(false)} />}
    </>
  );
}
