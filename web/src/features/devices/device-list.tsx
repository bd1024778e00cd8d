import { Download, Plus } from "lucide-react";
import { useState } from "react";
import { showFailure } from "@/domain/failures";
import { connectedDevicesQuery, devicesQuery } from "@/domain/network";
import { useCan, useSignedInStaff } from "@/domain/session";
import { appVersionQuery } from "@/domain/versions";
import { useT } from "@/i18n";
import { errorMessage, unwrap } from "@/native/answer";
import { commands, type LanStatus } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Button, ErrorState, List, LoadingState, Section, toast } from "@/ui";
import { DeviceRow } from "./device-row";
import { type DeviceFacts, deviceFacts, devicesBehind } from "./facts";
import { PairingDialog } from "./pairing-dialog";

export function DeviceList({ status }: { status: LanStatus }) {
  const t = useT("tessaron.devices");
  const { data: devices, error, refetch } = useNative(devicesQuery);
  const connected = useNative(status.enabled ? connectedDevicesQuery : null).data ?? [];
  const version = useNative(appVersionQuery).data ?? "";
  const [isPairing, setPairing] = useState(false);
  if (!devices)
    return error ? <ErrorState message={errorMessage(error)} onRetry={refetch} /> : <LoadingState />;

  const facts = deviceFacts(devices, connected, { id: status.masterDeviceId, version });

  return (
    <Section
      title={t("list")}
      description={status.enabled ? t("list_hint") : t("list_hint_off")}
      actions={
        <>
          <UpdateAllButton behind={devicesBehind(facts)} />
          <Button icon={Plus} disabled={status.listeningOn === null} onClick={() => setPairing(true)}>
            {t("pair")}
          </Button>
        </>
      }
    >
      <List>
        {facts.map((each) => (
          <DeviceRow key={each.device.id} {...each} />
        ))}
      </List>
      {isPairing && <PairingDialog status={status} devices={devices} onClose={() => setPairing(false)} />}
    </Section>
  );
}

/** Asks every connected device at once; the older ones are why it is shown. */
function UpdateAllButton({ behind }: { behind: DeviceFacts[] }) {
  const t = useT("tessaron.devices");
  const actorStaffId = useSignedInStaff()?.id ?? "";
  const mayAsk = useCan("devices.write");
  const [isAsking, setAsking] = useState(false);
  if (!mayAsk || behind.length === 0) return null;

  async function ask() {
    setAsking(true);
    await unwrap(commands.requestDeviceUpdate({ actorStaffId })).then(
      () => toast.success(t("update_all_asked", { count: behind.length })),
      showFailure,
    );
    setAsking(false);
  }
  return (
    <Button variant="outline" icon={Download} busy={isAsking} onClick={() => void ask()}>
      {t("update_all")}
    </Button>
  );
}
