import { KeyRound } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { errorMessage } from "@/base/errors";
import { knownRefusalText, useT } from "@/i18n";
import { logger } from "@/native/log";
import { reload } from "@/native/query";
import { Button, Field, FormSection, Input } from "@/ui";
import { checkBridgeAddress } from "./address";
import { BridgeUnreachableError, enroll, withClientAt } from "./bridge";
import { ErrorBlock } from "./error-block";
import { HOSTED_BRIDGE_URL } from "./hosted";
import type { Unlocked } from "./unlocked";

interface ConnectPanelProps {
  /** Whether a venue map is saved already, so that the address waits for the confirmation. */
  mapped: boolean;
  saveAddress(baseUrl: string): Promise<void>;
  onUnlocked(unlocked: Unlocked): void;
}

/** Whether this build names a hosted service: a connect goes there unless another address is typed. */
const hosted = HOSTED_BRIDGE_URL !== "";

/** A refusal too long to sit under its field goes into an error block below it. */
const isLong = (message: string) => message.length > 160;

/** The address of the ordering service and the one-time key that enrolls this master there. */
export function ConnectPanel({ mapped, saveAddress, onUnlocked }: ConnectPanelProps) {
  const t = useT("tessaron.intake_settings");
  const [custom, setCustom] = useState(!hosted);
  const [address, setAddress] = useState("");
  const [key, setKey] = useState("");
  const [addressProblem, setAddressProblem] = useState<string>();
  const [failure, setFailure] = useState<string>();
  const [busy, setBusy] = useState(false);
  const canConnect = key.trim() !== "" && (!custom || address.trim() !== "");
  const panel = useRef<HTMLDivElement>(null);
  // The panel opens below the offer, out of sight on a short screen: bring it to where the user looks.
  useEffect(() => {
    // Newer browsers answer a promise here, which must not be taken for the effect's cleanup.
    void panel.current?.scrollIntoView({ block: "start", behavior: "smooth" });
  }, []);

  async function connect() {
    setAddressProblem(undefined);
    setFailure(undefined);
    const checked = checkBridgeAddress(custom ? address : HOSTED_BRIDGE_URL);
    if ("problem" in checked) {
      setAddressProblem(t(checked.problem === "insecure" ? "insecure_address" : "not_an_address"));
      return;
    }
    const baseUrl = checked.url;
    setBusy(true);
    try {
      const enrollment = await enroll(baseUrl, key);
      // The key is spent now, whatever fails after: typed again it would only be refused as used.
      setKey("");
      await reload(["intake", "enrolled"]);
      // An enrolled master keeps its address even when the confirmation is cancelled.
      if (!mapped) await saveAddress(baseUrl);
      const venues = await Promise.all(
        enrollment.venues.map(async ({ venueId, venueName }) => {
          try {
            const listings = await withClientAt(baseUrl, venueId, (client) => client.listVenuePlatforms());
            return { venueId, venueName, listings };
          } catch (error) {
            return { venueId, venueName, error: errorMessage(error, t("enrollment_failed")) };
          }
        }),
      );
      onUnlocked({ baseUrl, venues, locationId: enrollment.locationId, fromSite: false });
    } catch (error) {
      // Nothing answered at that address: the address is what to check, so the message goes beside it.
      if (error instanceof BridgeUnreachableError) {
        // The cause goes beside it where the screens know its words; a system's own message only to the log.
        const cause = knownRefusalText(error.message, "failed");
        if (!cause) logger.warn(`ordering service at ${baseUrl} not reached: ${error.message}`);
        setAddressProblem(
          cause
            ? t("unreachable", { url: baseUrl, message: cause })
            : t("unreachable_plain", { url: baseUrl }),
        );
      } else {
        setFailure(errorMessage(error, t("enrollment_failed")));
      }
    } finally {
      setBusy(false);
    }
  }

  return (
    <div ref={panel} className="scroll-mt-4">
      {/* Without a hosted service the typed address is the only way, and it has to be typed besides the key. */}
      <FormSection
        title={t(hosted ? "other_ways" : "bridge")}
        description={hosted ? t("connect_note") : undefined}
      >
        <form
          className="flex flex-col gap-4"
          onSubmit={(event) => {
            event.preventDefault();
            if (canConnect && !busy) void connect();
          }}
        >
          {custom ? (
            <Field label={t("address")} error={addressProblem}>
              <Input
                value={address}
                inputMode="url"
                autoComplete="off"
                spellCheck={false}
                placeholder={t("address_placeholder")}
                aria-invalid={addressProblem !== undefined}
                onValueChange={(value) => {
                  setAddress(value);
                  setAddressProblem(undefined);
                }}
              />
            </Field>
          ) : (
            <Field label={t("bridge")} error={addressProblem}>
              <p className="flex h-11 items-center font-semibold">{t("hosted_name")}</p>
            </Field>
          )}
          {hosted && (
            <Button
              type="button"
              variant="ghost"
              className="self-start"
              onClick={() => {
                setCustom(!custom);
                setAddressProblem(undefined);
              }}
            >
              {custom ? t("use_hosted", { bridge: t("hosted_name") }) : t("use_custom")}
            </Button>
          )}
          <Field
            label={t("key")}
            hint={t("key_hint")}
            error={failure && !isLong(failure) ? failure : undefined}
          >
            <Input
              value={key}
              icon={KeyRound}
              autoComplete="off"
              spellCheck={false}
              aria-invalid={failure !== undefined}
              onValueChange={(value) => {
                setKey(value);
                setFailure(undefined);
              }}
            />
          </Field>
          {failure && isLong(failure) && <ErrorBlock message={failure} />}
          <Button type="submit" className="self-start" disabled={!canConnect} busy={busy}>
            {busy ? t("connecting") : t("connect_button")}
          </Button>
        </form>
      </FormSection>
    </div>
  );
}
