// The "Online orders" screen: the board of platform orders and their history, and on the master the tabs that
// run the listings.

import { Settings2 } from "lucide-react";
import { useMemo, useState } from "react";
import { useNavigate } from "react-router";
import { normaliseBarcodes } from "@/domain/catalog/barcodes";
import { useCatalog } from "@/domain/catalog/published";
import { useIsMaster } from "@/domain/device";
import {
  autoAcceptOf,
  readAutoAccept,
  readBridgeUrl,
  readNotCollectedMinutes,
  readVenueMap,
  slashKey,
} from "@/domain/external-order/intake-config";
import { publishedListingTypes, useAcceptWindow } from "@/domain/external-order/use-intake-settings";
import { useGate } from "@/domain/gate";
import { services } from "@/domain/services";
import { useSetting, useStoredText } from "@/domain/settings";
import { settingsPath } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { t as translate, useT } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { type BusyEntry, busyFor, withBusy } from "@/services/intake/busy";
import { intakeStore } from "@/services/intake/intake-store";
import { orderListingType, overallKind } from "@/services/intake/listings";
import { Button, Page, PageBody, PageHeader, Tabs } from "@/ui";
import { Board } from "./board";
import type { CardContext } from "./board-card";
import { History } from "./history";
import { KitchenBusy, useBusyEntries } from "./kitchen-busy";

function useCardContext(busy: BusyEntry[]): CardContext {
  const published = useSetting(publishedListingTypes);
  const mapText = useStoredText(venueSettings.intakeVenueMap);
  const autoText = useStoredText(venueSettings.intakeAutoAccept);
  const window = useAcceptWindow();
  const notCollectedText = useStoredText(venueSettings.intakeNotCollectedAfterMinutes);
  const currency = useSetting(venue.currency);
  const platformVenues = intakeStore.use((state) => state.platformVenues);
  const catalog = useCatalog().data;
  return useMemo(() => {
    const map = readVenueMap(mapText);
    const auto = readAutoAccept(autoText);
    const listed = { platformVenues };
    const venueNameOf = (row: ExternalOrderView) => {
      const listing = (platformVenues[row.bridgeVenueId ?? ""] ?? []).find(
        (candidate) => candidate.platform === row.platform,
      );
      return (typeof listing?.venueName === "string" && listing.venueName.trim()) || undefined;
    };
    return {
      window,
      currency: currency ?? "",
      venueKind: overallKind(listed, map, published),
      kindOf: (row) => orderListingType(listed, map, row, published),
      venueNameOf,
      suggestedPrep: (row) => {
        const venueId = row.bridgeVenueId ?? "";
        const { prepTimeMinutes } = autoAcceptOf(auto, venueId, row.platform);
        const entries = Object.fromEntries(
          busy.map((entry) => [slashKey(entry.bridgeVenueId, entry.platform), entry]),
        );
        return withBusy(prepTimeMinutes, busyFor(entries, venueId, row.platform, Date.now()));
      },
      defaultPrepMinutes: auto.prepTimeMinutes,
      notCollectedMinutes: readNotCollectedMinutes(notCollectedText),
      gtinOf: (catalogItemId: string, brand: string) =>
        normaliseBarcodes(catalog?.find(brand, catalogItemId)?.item.barcodes).find(
          ({ kind }) => kind === "gtin",
        )?.code,
    };
  }, [catalog, mapText, autoText, window, notCollectedText, currency, platformVenues, published, busy]);
}

export function OnlineOrders() {
  const t = useT("tessaron.delivery");
  const navigate = useNavigate();
  const master = useIsMaster();
  const [busy, rereadBusy] = useBusyEntries();
  const context = useCardContext(busy);
  const bridge = readBridgeUrl(useStoredText(venueSettings.intakeBridge));
  const mapped = readVenueMap(useStoredText(venueSettings.intakeVenueMap)).length > 0;
  const connected = bridge !== "" && mapped;
  // Follows the device, the modules and who is signed in, as the service's own gate does.
  useGate(undefined);
  const platformTabs = services.deliveryTabs.get();
  const [tab, setTab] = useState("board");
  const PlatformTab = platformTabs?.tabs.find((entry) => entry.id === tab)?.component;
  const TitleBadge = platformTabs?.titleBadge;

  return (
    <Page>
      <PageHeader
        title={t("title")}
        badge={TitleBadge && <TitleBadge openTab={setTab} />}
        actions={
          <>
            {master && <KitchenBusy entries={busy} onChange={rereadBusy} />}
            <Button
              variant="outline"
              icon={Settings2}
              // A long name goes onto a second line in a narrow window, in place of past its edge.
              className="h-auto min-h-11 max-w-full whitespace-normal py-2 text-start"
              onClick={() => navigate(settingsPath("delivery"))}
            >
              {t("intake_settings")}
            </Button>
          </>
        }
      />
      <PageBody fill className="gap-3">
        <Tabs
          aria-label={t("tabs")}
          value={tab}
          onChange={setTab}
          tabs={[
            { value: "board", label: t("tab_board") },
            { value: "history", label: t("tab_history") },
            ...(platformTabs?.tabs ?? []).map((entry) => ({
              value: entry.id,
              label: translate(entry.labelKey),
            })),
          ]}
        />
        {tab === "board" && <Board context={context} connected={connected} />}
        {tab === "history" && <History context={context} />}
        {PlatformTab && (
          <div className="min-h-0 flex-1 overflow-y-auto">
            <PlatformTab openTab={setTab} />
          </div>
        )}
      </PageBody>
    </Page>
  );
}
