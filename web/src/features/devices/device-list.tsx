import { Plus } from "lucide-react";
import { useState } from "react";
import { connectedDevicesQuery, devicesQuery } from "@/domain/network";
import { appVersionQuery } from "@/domain/versions";
import { useT } from "@/i18n";
import { errorMessage } from "@/native/answer";
import type { LanStatus } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Button, ErrorState, List, LoadingState, Section } from "@/ui";
import { DeviceRow } from "./device-row";
import { deviceFacts } from "./facts";
import { PairingDialog } from "./pairing-dialog";

export function DeviceList({ status }: { status: LanStatus }) {
  const t = useT("tessaron.devices");
  const { data: devices, error, refetch } = useNative(devicesQuery);
  const connected = useNative(status.enabled ? connectedDevicesQuery : null).data ?? [];
  const version = useNative(appVersionQuery).data ?? "";
  const [isPairing, setPairing] = useState(false);
  if (!devices)
    return error ? <ErrorState message={errorMessage(error)} onRetry={refetch} /> : <LoadingState />;

  return (
    <Section
      title={t("list")}
      description={status.enabled ? t("list_hint") : t("list_hint_off")}
      actions={
        <Button icon={Plus} disabled={status.listeningOn === null} onClick={() => setPairing(true)}>
          {t("pair")}
        </Button>
      }
    >
      <List>
        {deviceFacts(devices, connected, { id: status.masterDeviceId, version }).map((facts) => (
          <DeviceRow key={facts.device.id} {...facts} />
        ))}
      </List>
      {isPairing && <PairingDialog status={status} devices={devices} onClose={() => setPairing(false)} />}
    </Section>
  );
}
