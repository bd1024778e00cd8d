import { useEffect, useRef, useState } from "react";
import { platformLabel } from "@/domain/external-order/platform-label";
import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { listings } from "@/services/intake/intake-service";
import { useListings } from "@/services/intake/listing-rows";
import { editCatalog, readMappings } from "@/services/order-bridge/platform-catalog";
import { Banner, Button, LoadingState, Modal } from "@/ui";
import { catalogCapabilities } from "./catalog-view";

interface Target {
  key: string;
  bridgeVenueId: string;
  platform: string;
  name: string;
  sku: string;
  canEdit: boolean;
  result?: { ok: true } | { ok: false; message: string };
}

interface AllListingsProps {
  brand: string;
  venueItemId: string;
  venueItemName: string;
  onClose(): void;
}

/** Marks every platform item mapped to one local item unavailable, listing by listing. */
export function AllListingsDialog({ brand, venueItemId, venueItemName, onClose }: AllListingsProps) {
  const t = useT("tessaron.delivery_catalog");
  const { rows, undescribed } = useListings();
  const [targets, setTargets] = useState<Target[]>();
  const [readError, setReadError] = useState<string>();
  const [sending, setSending] = useState(false);

  const eligible = rows.filter((row) => row.brands.includes(brand));
  // The rows are rebuilt on every clock tick and listing read; the targets are read once per set of listings,
  // so that what was sent stays shown and a retry sends only what failed.
  const eligibleKeys = eligible.map((row) => row.key).join("\n");
  const eligibleRef = useRef(eligible);
  eligibleRef.current = eligible;

  // biome-ignore lint/correctness/useExhaustiveDependencies: the listings are read again only when they change
  useEffect(() => {
    let current = true;
    const eligible = eligibleRef.current;
    void Promise.all(
      eligible.map(async (row) => {
        const mappings = await listings.call(row.bridgeVenueId, (client) =>
          readMappings(client, row.platform),
        );
        return mappings
          .filter((mapping) => mapping.posVariantId === venueItemId && mapping.externalItemId !== "")
          .map((mapping) => ({
            key: `${row.key}/${mapping.externalItemId}`,
            bridgeVenueId: row.bridgeVenueId,
            platform: row.platform,
            name: row.name,
            sku: mapping.externalItemId,
            canEdit: catalogCapabilities(row).availabilityEdit,
          }));
      }),
    )
      .then((found) => current && setTargets(found.flat()))
      .catch((error) => current && setReadError(failureText(error)));
    return () => {
      current = false;
    };
  }, [eligibleKeys, venueItemId]);

  async function send() {
    if (!targets) return;
    setSending(true);
    const next = [...targets];
    for (const [index, target] of next.entries()) {
      if (target.result?.ok) continue;
      let result: Target["result"];
      if (!target.canEdit) result = { ok: false, message: t("no_availability_edit") };
      else {
        try {
          await listings.call(target.bridgeVenueId, (client) =>
            editCatalog(client, target.platform, [{ sku: target.sku, active: false }]),
          );
          result = { ok: true };
        } catch (error) {
          result = { ok: false, message: failureText(error) };
        }
      }
      next[index] = { ...target, result };
      setTargets([...next]);
    }
    setSending(false);
  }

  const allDone = targets !== undefined && targets.length > 0 && targets.every((target) => target.result?.ok);
  const disabled =
    sending || undescribed.length > 0 || readError !== undefined || !targets?.length || allDone;

  return (
    <Modal
      title={t("all_listings")}
      description={venueItemName}
      onClose={() => {
        if (!sending) onClose();
      }}
      footer={
        <>
          <Button variant="outline" disabled={sending} onClick={onClose}>
            {t("close")}
          </Button>
          <Button variant="destructive" busy={sending} disabled={disabled} onClick={() => void send()}>
            {t("unavailable_everywhere")}
          </Button>
        </>
      }
    >
      <p className="text-caption text-fg-muted">{t("all_listings_intro")}</p>
      {readError && <Banner tone="danger">{readError}</Banner>}
      {!targets && !readError ? (
        <LoadingState />
      ) : targets?.length === 0 ? (
        <p>{t("no_targets")}</p>
      ) : (
        <ul className="divide-y rounded-xl border">
          {targets?.map((target) => (
            <li key={target.key} className="flex flex-col gap-0.5 px-4 py-2.5">
              <span className="font-semibold">
                {[target.name, platformLabel(target.platform), target.sku].join(" · ")}
              </span>
              {target.result && (
                <span className={target.result.ok ? "text-status-ok-fg" : "text-status-danger-fg"}>
                  {target.result.ok ? t("change_sent") : `${t("change_failed")}: ${target.result.message}`}
                </span>
              )}
            </li>
          ))}
        </ul>
      )}
    </Modal>
  );
}
