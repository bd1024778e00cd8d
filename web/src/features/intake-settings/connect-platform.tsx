import { ChevronLeft, Link2 } from "lucide-react";
import { useState } from "react";
import { platformLabel } from "@/domain/external-order/platform-label";
import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { listings as listingCache } from "@/services/intake/intake-service";
import { readListing } from "@/services/intake/listing-status";
import { patchListingSettings } from "@/services/order-bridge/listing-settings";
import { Badge, Banner, Button, Checkbox, confirm, Field, Input, Modal, Select } from "@/ui";
import { withVenueClient } from "./bridge";
import { PLATFORM_ORDER } from "./coverage";
import type { IntakeDraft } from "./draft";
import { ErrorBlock } from "./error-block";
import { type CredentialOutcome, removeCredentials, storeCredentials } from "./listing-calls";
import { listingDetails } from "./listing-record";
import { useIntakeState } from "./use-intake";

type Method = "oauth_activation" | "credential_passthrough" | "operator" | "provisioned";

const CONNECTION_METHOD: Record<(typeof PLATFORM_ORDER)[number], Method> = {
  wolt: "oauth_activation",
  ubereats: "oauth_activation",
  glovo: "credential_passthrough",
  bolt: "operator",
  deliveroo: "operator",
  direct: "provisioned",
};

const methodOf = (platform: string): Method =>
  (CONNECTION_METHOD as Record<string, Method>)[platform] ?? "operator";

/** The listings of the draft's storefronts on one platform. */
function usePlatformListings(draft: IntakeDraft, platform: string) {
  const state = useIntakeState();
  return draft.venueMap.flatMap(({ bridgeVenueId }) =>
    (state.platformVenues[bridgeVenueId] ?? [])
      .filter((record) => record.platform === platform)
      .map((record) => ({
        bridgeVenueId,
        record,
        listing: readListing(record),
        moved: state.streams[bridgeVenueId] === "out_of_scope",
      })),
  );
}

/** What a platform's way of connecting says, and what this terminal can do for it. */
export function MethodPart({ platform, draft }: { platform: string; draft: IntakeDraft }) {
  const t = useT("tessaron.intake_settings");
  const name = platformLabel(platform);
  const method = methodOf(platform);
  return (
    <div className="flex flex-col gap-3">
      {method === "oauth_activation" && platform === "wolt" && (
        <>
          <p>{t("how_oauth", { platform: name })}</p>
          <Banner tone="info" title={t("not_yet_available")}>
            {t("oauth_not_yet", { platform: name })}
          </Banner>
        </>
      )}
      {method === "oauth_activation" && platform !== "wolt" && (
        <p>{t("how_account", { platform: name, product: "Tessaron" })}</p>
      )}
      {method === "operator" && (
        <>
          <p>{t("how_operator", { platform: name })}</p>
          <p className="text-caption text-fg-muted">{t("operator_ready", { platform: name })}</p>
        </>
      )}
      {method === "provisioned" && (
        <Banner tone="info" title={t("not_yet_available")}>
          {t("direct_not_yet")}
        </Banner>
      )}
      {method === "credential_passthrough" && <CredentialForm platform={platform} draft={draft} />}
      <p className="text-caption text-fg-muted">{t("between_venue", { platform: name })}</p>
    </div>
  );
}

/** Glovo's client id and secret, passed straight to the bridge; this terminal keeps none of them. */
function CredentialForm({ platform, draft }: { platform: string; draft: IntakeDraft }) {
  const t = useT("tessaron.intake_settings");
  const name = platformLabel(platform);
  const listed = usePlatformListings(draft, platform);
  const [venueId, setVenueId] = useState<string>();
  const chosen = listed.find((entry) => entry.bridgeVenueId === venueId) ?? listed[0];
  const [replacing, setReplacing] = useState(false);
  const [fields, setFields] = useState({ clientId: "", clientSecret: "", chainId: "", vendorId: "" });
  const [sandbox, setSandbox] = useState(false);
  const [showSecret, setShowSecret] = useState(false);
  const [busy, setBusy] = useState(false);
  const [outcome, setOutcome] = useState<{
    tone: "ok" | "warn" | "danger";
    badge?: string;
    lines: string[];
  }>();

  if (!chosen) return <p>{t("cred_no_venue", { platform: name })}</p>;
  const connected = chosen.listing.connection?.state === "connected";
  const ids = listingDetails(chosen.record).externalIds;
  const canConnect =
    fields.clientId.trim() !== "" && fields.clientSecret.trim() !== "" && fields.chainId.trim() !== "";

  const set = (key: keyof typeof fields) => (value: string) => setFields({ ...fields, [key]: value });

  function describe(answer: CredentialOutcome) {
    if (answer.externalIdsApplied === false)
      return { tone: "warn" as const, lines: [t("cred_ids_not_stuck")] };
    if (!answer.check)
      return { tone: "ok" as const, badge: t("cred_stored"), lines: [t("cred_stored_hint")] };
    if (!answer.check.ok) {
      return {
        tone: "danger" as const,
        lines: [t("cred_rejected", { platform: name, message: answer.check.detail ?? "" })],
      };
    }
    const lines = [t("cred_accepted", { platform: name })];
    if (answer.idsCheck?.ok) lines.push(t("cred_ids_ok", { platform: name }));
    else {
      if (answer.idsCheck) {
        lines.push(t("cred_ids_unknown", { platform: name, message: answer.idsCheck.detail ?? "" }));
      }
      lines.push(t("cred_ids_hint", { platform: name }));
    }
    return { tone: "ok" as const, badge: t("cred_connected"), lines };
  }

  async function connect() {
    if (!chosen) return;
    setBusy(true);
    setOutcome(undefined);
    try {
      await withVenueClient(chosen.bridgeVenueId, async (client) => {
        try {
          await patchListingSettings(client, platform, { sandbox });
        } catch (error) {
          // The box asks for the sandbox: without it the credentials would reach the wrong environment.
          if (sandbox) throw error;
        }
        const externalIds = Object.fromEntries(
          [
            ["chainId", fields.chainId.trim()],
            ["vendorId", fields.vendorId.trim()],
          ].filter(([, value]) => value !== ""),
        );
        const answer = await storeCredentials(client, platform, {
          credentials: { clientId: fields.clientId.trim(), clientSecret: fields.clientSecret.trim() },
          ...(Object.keys(externalIds).length > 0 && { externalIds }),
        });
        setOutcome(describe(answer));
        setFields({ ...fields, clientId: "", clientSecret: "" });
        setReplacing(false);
      });
    } catch (error) {
      setOutcome({ tone: "danger", lines: [t("cred_refused", { message: failureText(error) })] });
    } finally {
      setBusy(false);
      void listingCache.refresh();
    }
  }

  async function remove() {
    if (!chosen) return;
    const agreed = await confirm({
      title: t("cred_remove_open"),
      description: t("cred_remove_ask", { platform: name }),
      confirmLabel: t("cred_remove"),
      cancelLabel: t("cred_keep"),
      destructive: true,
    });
    if (!agreed) return;
    try {
      await withVenueClient(chosen.bridgeVenueId, (client) => removeCredentials(client, platform));
      setOutcome({ tone: "ok", lines: [t("cred_removed", { platform: name })] });
    } catch (error) {
      setOutcome({ tone: "danger", lines: [t("cred_refused", { message: failureText(error) })] });
    }
    void listingCache.refresh();
  }

  const showForm = !connected || replacing;
  return (
    <div className="flex flex-col gap-3">
      {listed.length > 1 && (
        <Field label={t("cred_venue")}>
          <Select
            value={chosen.bridgeVenueId}
            options={listed.map((entry) => ({
              value: entry.bridgeVenueId,
              label: entry.listing.venueName?.trim() || entry.bridgeVenueId,
            }))}
            onChange={setVenueId}
          />
        </Field>
      )}
      {connected && !replacing && (
        <div className="flex flex-col gap-2">
          <p>{t("cred_held")}</p>
          {Object.entries(ids).map(([key, value]) => (
            <p key={key} className="text-caption">
              {t(key === "chainId" ? "chain_id" : key === "vendorId" ? "store_id" : "id_other", { key })}:{" "}
              {value}
            </p>
          ))}
          <div className="flex flex-wrap gap-2">
            <Button
              variant="outline"
              onClick={() => {
                setFields({
                  clientId: "",
                  clientSecret: "",
                  chainId: ids.chainId ?? "",
                  vendorId: ids.vendorId ?? "",
                });
                setSandbox(chosen.listing.environment === "sandbox");
                setReplacing(true);
              }}
            >
              {t("cred_replace")}
            </Button>
            <Button variant="outline" className="text-status-danger-fg" onClick={() => void remove()}>
              {t("cred_remove_open")}
            </Button>
          </div>
        </div>
      )}
      {showForm && (
        <form
          className="flex flex-col gap-3"
          autoComplete="off"
          onSubmit={(event) => {
            event.preventDefault();
            if (canConnect && !busy) void connect();
          }}
        >
          <Field label={t("chain_id")}>
            <Input value={fields.chainId} autoComplete="off" onValueChange={set("chainId")} />
          </Field>
          <Field label={t("store_id")} hint={t("store_id_hint")}>
            <Input value={fields.vendorId} autoComplete="off" onValueChange={set("vendorId")} />
          </Field>
          <Field label={t("client_id")}>
            <Input value={fields.clientId} autoComplete="off" onValueChange={set("clientId")} />
          </Field>
          <Field label={t("client_secret")}>
            <Input
              value={fields.clientSecret}
              type={showSecret ? "text" : "password"}
              autoComplete="new-password"
              onValueChange={set("clientSecret")}
              suffix={
                <Button type="button" variant="ghost" size="sm" onClick={() => setShowSecret(!showSecret)}>
                  {t("show_secret")}
                </Button>
              }
            />
          </Field>
          <Checkbox label={t("use_sandbox", { platform: name })} checked={sandbox} onChange={setSandbox} />
          <div className="flex flex-wrap gap-2">
            <Button type="submit" disabled={!canConnect} busy={busy}>
              {busy ? t("connecting") : t("connect_button")}
            </Button>
            {replacing && (
              <Button type="button" variant="outline" onClick={() => setReplacing(false)}>
                {t("cred_keep_current")}
              </Button>
            )}
          </div>
        </form>
      )}
      {outcome?.tone === "danger" ? (
        <ErrorBlock message={outcome.lines.join(" ")} />
      ) : (
        outcome && (
          <Banner tone={outcome.tone} title={outcome.badge}>
            {outcome.lines.map((line) => (
              <p key={line}>{line}</p>
            ))}
          </Banner>
        )
      )}
    </div>
  );
}

/** "Connect a platform…": each platform's way of getting its orders here, and what already arrives. */
export function ConnectPlatformButton({ draft }: { draft: IntakeDraft }) {
  const t = useT("tessaron.intake_settings");
  const [open, setOpen] = useState(false);
  const [platform, setPlatform] = useState<string>();
  return (
    <>
      <Button variant="outline" icon={Link2} onClick={() => setOpen(true)}>
        {t("connect_platform_open")}
      </Button>
      {open && (
        <Modal
          title={t("connect_platform")}
          description={platform ? undefined : t("connect_platform_lead")}
          onClose={() => {
            setOpen(false);
            setPlatform(undefined);
          }}
        >
          {platform ? (
            <div className="flex flex-col gap-4">
              <Button
                variant="ghost"
                icon={ChevronLeft}
                className="self-start"
                onClick={() => setPlatform(undefined)}
              >
                {t("all_platforms")}
              </Button>
              <AlreadyArriving platform={platform} draft={draft} />
              <MethodPart platform={platform} draft={draft} />
            </div>
          ) : (
            <div className="flex flex-col gap-2">
              {PLATFORM_ORDER.map((each) => (
                <Button
                  key={each}
                  variant="outline"
                  className="h-auto justify-start py-2 text-start"
                  onClick={() => setPlatform(each)}
                >
                  <span className="flex flex-col">
                    <span className="font-semibold">{platformLabel(each)}</span>
                    <span className="text-caption text-fg-muted">{t(`method_${methodOf(each)}`)}</span>
                  </span>
                </Button>
              ))}
            </div>
          )}
        </Modal>
      )}
    </>
  );
}

function AlreadyArriving({ platform, draft }: { platform: string; draft: IntakeDraft }) {
  const t = useT("tessaron.intake_settings");
  const listed = usePlatformListings(draft, platform);
  const name = platformLabel(platform);
  return (
    <div className="flex flex-col gap-2">
      <p className="font-semibold">{t("already_arriving")}</p>
      {listed.length === 0 && (
        <p className="text-caption text-fg-muted">{t("none_arriving", { platform: name })}</p>
      )}
      {listed.map(({ bridgeVenueId, listing, moved }) => {
        const state = listing.connection?.state;
        return (
          <p key={bridgeVenueId} className="flex flex-wrap items-center gap-2 text-caption">
            <span className="font-semibold">{listing.venueName?.trim() || bridgeVenueId}</span>
            {listing.environment && listing.environment !== "production" && (
              <Badge tone="info">{t(`env_${listing.environment}`)}</Badge>
            )}
            <span>
              {moved
                ? t("stream.out_of_scope")
                : state && state !== "connected"
                  ? t(`conn_${state}`)
                  : listing.enabled
                    ? t("arrives")
                    : t("not_wired")}
            </span>
          </p>
        );
      })}
    </div>
  );
}
