import { RefreshCw, Server } from "lucide-react";
import { useState } from "react";
import { deviceId } from "@/domain/device";
import { useT } from "@/i18n";
import { commands, type DiscoveredMaster } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { useNative } from "@/native/query";
import { Banner, Button, Field, IconBadge, Input, List, ListRow, Spinner } from "@/ui";
import { type FoundMaster, masterUrl, probeMaster } from "./master-address";
import { Step } from "./step";

const SCAN_MS = 2500;

const addressOf = ({ host, port }: DiscoveredMaster) => `${host}:${port}`;

interface FindMasterProps {
  /** A master that is never offered: this device, when it is one itself. */
  ownId?: string;
  onFound(master: FoundMaster): void;
  onBack?(): void;
}

/** The masters that announce themselves, and a typed address for a network where none is heard. */
export function FindMaster({ ownId = deviceId(), onFound, onBack }: FindMasterProps) {
  const t = useT("tessaron.connection");
  const scan = useNative({ key: ["masters"], read: () => commands.discoverMasters(SCAN_MS) });
  const masters = (scan.data ?? []).filter((master) => master.deviceId !== ownId);
  const [typed, setTyped] = useState<string>();
  const [probe, setProbe] = useState<"running" | "failed">();

  const [first, second] = masters;
  const address = typed ?? (first && !second ? addressOf(first) : "");

  function changeAddress(value: string) {
    setTyped(value);
    if (probe === "failed") setProbe(undefined);
  }

  function connect(to: string) {
    setTyped(to);
    setProbe("running");
    probeMaster(to).then(onFound, (error) => {
      logger.warn("no master answered", error);
      setProbe("failed");
    });
  }

  return (
    <Step
      label={t("continue")}
      ready={address.trim() !== ""}
      busy={probe === "running"}
      onSubmit={() => connect(address)}
      onBack={onBack}
    >
      <List>
        {masters.map((master) => (
          <ListRow
            key={master.deviceId}
            leading={<IconBadge icon={Server} />}
            title={master.venue || t("unnamed_venue")}
            description={addressOf(master)}
            onPress={() => connect(addressOf(master))}
          />
        ))}
        <div className="flex min-h-14 items-center justify-between gap-3 py-1.5 ps-4 pe-2 text-caption text-fg-muted">
          {scan.isFetching ? t("scanning") : t("found", { count: masters.length })}
          {scan.isFetching ? (
            <Spinner className="me-2" />
          ) : (
            <Button variant="ghost" icon={RefreshCw} onClick={() => scan.refetch()}>
              {t("scan_again")}
            </Button>
          )}
        </div>
      </List>

      <Field label={t("address")} hint={t("address_hint")}>
        <Input
          dir="ltr"
          value={address}
          onValueChange={changeAddress}
          placeholder="192.168.1.20"
          inputMode="url"
          autoCapitalize="none"
          spellCheck={false}
        />
      </Field>
      {probe === "failed" && (
        <Banner tone="danger" title={t("nothing_answered", { url: masterUrl(address) })}>
          {t("nothing_answered_hint")}
        </Banner>
      )}
    </Step>
  );
}
