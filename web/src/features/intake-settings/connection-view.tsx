import { CalendarCheck, Megaphone, SlidersHorizontal, Tablet } from "lucide-react";
import { useState } from "react";
import { messageOf } from "@/base/errors";
import { showFailure } from "@/domain/failures";
import { saveSettings } from "@/domain/settings";
import { useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { Banner, Button, FormSection, IconBadge, ListRow, toast } from "@/ui";
import { withVenueClient } from "./bridge";
import { Confirmation } from "./confirmation";
import { ConnectPanel } from "./connect-panel";
import { forgetIntake } from "./forget";
import { isHostedBridge } from "./hosted";
import type { Unlocked } from "./unlocked";
import { useAccount } from "./use-bridge-facts";
import { type IntakeFacts, restartIntake } from "./use-intake";

const POINTS = { reach: Megaphone, tablets: Tablet, day: CalendarCheck, listings: SlidersHorizontal };

/** Every bridge venue of the account, each with its listings: what "Venues at this site" shows. */
async function venuesAtSite(facts: IntakeFacts, locationId?: string): Promise<Unlocked> {
  const first = facts.stored.venueMap[0]?.bridgeVenueId ?? "-";
  const venues = await withVenueClient(first, (client) => client.listVenues());
  const found = await Promise.all(
    venues.map(async ({ venueId, venueName }) => {
      try {
        const listings = await withVenueClient(venueId, (client) => client.listVenuePlatforms());
        return { venueId, venueName, listings };
      } catch (error) {
        return { venueId, venueName, error: messageOf(error) };
      }
    }),
  );
  return { baseUrl: facts.stored.baseUrl, venues: found, locationId, fromSite: true };
}

export function VenuesAtSiteButton({
  facts,
  onFound,
  variant = "outline",
}: {
  facts: IntakeFacts;
  onFound(unlocked: Unlocked): void;
  variant?: "default" | "outline";
}) {
  const t = useT("tessaron.intake_settings");
  const account = useAccount(facts.stored.baseUrl, facts.enrolled === true);
  const [busy, setBusy] = useState(false);
  return (
    <Button
      variant={variant}
      busy={busy}
      onClick={async () => {
        setBusy(true);
        try {
          onFound(await venuesAtSite(facts, account?.locationId));
        } catch (error) {
          showFailure(error);
        } finally {
          setBusy(false);
        }
      }}
    >
      {t("venues_here")}
    </Button>
  );
}

interface ConnectionViewProps {
  facts: IntakeFacts;
  unlocked: Unlocked | undefined;
  setUnlocked(unlocked: Unlocked | undefined): void;
}

/** What the page shows until intake is on, connected and mapped: the offer, the connect and its confirmation. */
export function ConnectionView({ facts, unlocked, setUnlocked }: ConnectionViewProps) {
  const t = useT("tessaron.intake_settings");
  const [connecting, setConnecting] = useState(false);
  const { on, configured, enrolled, isMaster, stored } = facts;

  if (unlocked) {
    return (
      <Confirmation
        unlocked={unlocked}
        siteButton={<VenuesAtSiteButton facts={facts} onFound={setUnlocked} />}
        savedMap={stored.venueMap}
        onDone={() => setUnlocked(undefined)}
        onCancel={() => setUnlocked(undefined)}
      />
    );
  }

  const canReachSite = enrolled === true && stored.baseUrl !== "";
  const mainButton = !isMaster ? null : canReachSite ? (
    <VenuesAtSiteButton facts={facts} onFound={setUnlocked} variant="default" />
  ) : (
    <Button onClick={() => setConnecting(true)}>{t("connect")}</Button>
  );

  const offBut = !on && configured;
  // Intake runs on the master; another device only learns that it is set up there.
  const runsOnMaster = !isMaster && on && configured;
  const brands = new Set(stored.venueMap.flatMap((row) => row.brands)).size;
  const url = isHostedBridge(stored.baseUrl) ? t("hosted_name") : stored.baseUrl;
  return (
    <>
      {runsOnMaster ? (
        <FormSection title={t("title")} description={t("configured", { count: brands, url })} />
      ) : offBut ? (
        <FormSection title={t("title")} description={t("off_lead")} actions={mainButton}>
          {isMaster && (
            <div className="flex flex-wrap gap-2">
              <Button
                variant="outline"
                onClick={async () => {
                  try {
                    await saveSettings([venueSettings.intakeEnabled.key, "true"]);
                    restartIntake();
                    toast.success(t("intake_on"));
                  } catch (error) {
                    showFailure(error);
                  }
                }}
              >
                {t("turn_back_on")}
              </Button>
              <ForgetButton />
            </div>
          )}
        </FormSection>
      ) : on ? (
        <FormSection title={t("on_unconfigured")} description={t("setup_lead")} actions={mainButton} />
      ) : (
        <FormSection title={t("offer_title")} description={t("offer_lead")} actions={mainButton}>
          {Object.entries(POINTS).map(([point, icon]) => (
            <ListRow
              key={point}
              leading={<IconBadge icon={icon} />}
              // A point is a sentence: on a phone it wraps rather than loses its end.
              title={<span className="whitespace-normal">{t(`offer_${point}`)}</span>}
              description={t(`offer_${point}_hint`)}
            />
          ))}
          <p className="text-caption text-fg-muted">{t("offer_requirement")}</p>
        </FormSection>
      )}
      {!isMaster && <Banner tone="info">{t("master_only")}</Banner>}
      {isMaster && connecting && (
        <ConnectPanel
          mapped={stored.venueMap.length > 0}
          saveAddress={(baseUrl) =>
            saveSettings([venueSettings.intakeBridge.key, JSON.stringify({ baseUrl })])
          }
          onUnlocked={(found) => {
            setConnecting(false);
            setUnlocked(found);
          }}
        />
      )}
    </>
  );
}

/** "Disconnect and forget…", behind its question. */
export function ForgetButton() {
  const t = useT("tessaron.intake_settings");
  return (
    <Button variant="outline" className="text-status-danger-fg" onClick={() => void forgetIntake()}>
      {t("forget_open")}
    </Button>
  );
}
