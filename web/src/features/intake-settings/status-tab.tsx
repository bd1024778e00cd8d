import { useT } from "@/i18n";
import { healthIssueText, type IntakeHealth, streamLabel } from "@/services/intake/intake-health";
import { Badge, Banner, Button, FormSection, ListRow } from "@/ui";
import { ForgetButton } from "./connection-view";
import { compareContract, TERMINAL_CONTRACT } from "./contract";
import { turnIntakeOff } from "./forget";
import { isHostedBridge } from "./hosted";
import { PlatformSupport } from "./platform-support";
import { useAccount, useContractVersion } from "./use-bridge-facts";
import { type IntakeFacts, useIntakeState } from "./use-intake";

const STATUS_TONE = { ok: "ok", warn: "warn", error: "danger" } as const;

/** How the link to the bridge is doing, the streams, the contract, and the ways to stop. */
export function StatusTab({ facts, health }: { facts: IntakeFacts; health: IntakeHealth }) {
  const t = useT("tessaron.intake_settings");
  const { stored, isMaster, enrolled } = facts;
  const state = useIntakeState();
  const account = useAccount(stored.baseUrl, enrolled === true);
  const contract = useContractVersion(stored.baseUrl).data ?? undefined;
  const fit = compareContract(TERMINAL_CONTRACT, contract);
  const brands = new Set(stored.venueMap.flatMap((row) => row.brands));
  const url = isHostedBridge(stored.baseUrl) ? t("hosted_name") : stored.baseUrl;
  const status = health.active ? t(`status_${health.severity}`) : t("status_inactive");

  return (
    <>
      {!isMaster && <Banner tone="info">{t("master_only_status")}</Banner>}
      <FormSection
        title={
          health.active ? (
            <Badge tone={STATUS_TONE[health.severity]} dot className="text-body">
              {status}
            </Badge>
          ) : (
            status
          )
        }
        description={facts.configured ? t("configured", { count: brands.size, url }) : undefined}
      >
        {health.issues.map((issue) => (
          <Banner key={issue.key} tone={issue.severity === "error" ? "danger" : "warn"}>
            {healthIssueText(issue)}
          </Banner>
        ))}
        {account?.org && <ListRow title={t("bridge_account")} trailing={account.org.displayName} />}
        {account?.locationId && <ListRow title={t("site")} trailing={account.locationId} />}
        {isMaster && enrolled && <p className="text-caption text-fg-muted">{t("enrolled")}</p>}
      </FormSection>

      {isMaster && (
        <FormSection title={t("streams")}>
          {stored.venueMap.map(({ bridgeVenueId }) => {
            const label = streamLabel(bridgeVenueId, stored.venueMap, state.platformVenues);
            const stream = state.streams[bridgeVenueId];
            return (
              <ListRow
                key={bridgeVenueId}
                title={label}
                description={label !== bridgeVenueId ? bridgeVenueId : undefined}
                trailing={
                  <Badge tone={stream === "live" ? "ok" : stream === "out_of_scope" ? "danger" : "neutral"}>
                    {t(`stream.${stream ?? "closed"}`)}
                  </Badge>
                }
              />
            );
          })}
        </FormSection>
      )}

      <FormSection title={t("contract_title")}>
        <p className="text-body">
          {t("contract", { terminal: TERMINAL_CONTRACT, bridge: contract ?? t("contract_unsaid") })}
        </p>
        {fit === "bridge_newer" && (
          <Banner tone="warn">{t("contract_bridge_newer", { product: "Tessaron" })}</Banner>
        )}
        {fit === "terminal_newer" && <Banner tone="warn">{t("contract_terminal_newer")}</Banner>}
      </FormSection>

      {isMaster && <PlatformSupport facts={facts} />}

      {isMaster && (
        <FormSection title={t("stop_title")}>
          <div className="flex flex-wrap gap-2">
            {facts.on && (
              <Button variant="outline" onClick={() => void turnIntakeOff()}>
                {t("off_open")}
              </Button>
            )}
            <ForgetButton />
          </div>
        </FormSection>
      )}
    </>
  );
}
