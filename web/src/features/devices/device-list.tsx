import { Plus } from "lucide-react";
import { useState } from "react";
import { failureText } from "@/domain/failures";
import { connectedDevicesQuery, devicesQuery } from "@/domain/network";
import { useCan } from "@/domain/session";
import { useUpdatePossible } from "@/domain/update/possible";
import { appVersionQuery } from "@/domain/versions";
import { useT } from "@/i18n";
import type { LanStatus } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Button, ErrorState, List, LoadingState, Section } from "@/ui";
import { DeviceRow } from "./device-row";
import { deviceFacts, devicesBehind } from "./facts";
import { KioskOffNotice } from "./kiosk-off-notice";
import { PairingDialog } from "./pairing-dialog";
import { UpdateRequestButton } from "./update-request";

export function DeviceList({ status }: { status: LanStatus }) {
  const t = useT("tessaron.devices");
  const { data: devices, error, refetch } = useNative(devicesQuery);
  const connected = useNative(status.enabled ? connectedDevicesQuery : null).data ?? [];
  const version = useNative(appVersionQuery).data ?? "";
  const [isPairing, setPairing] = useState(false);
  const mayAsk = useCan("devices.write");
  const isUpdatePossible = useUpdatePossible();
  if (!devices)
    return error ? <ErrorState message={failureText(error)} onRetry={refetch} /> : <LoadingState />;

  const facts = deviceFacts(devices, connected, { id: status.masterDeviceId, version });
  // Every connected device hears the request; those already current let it pass.
  const behind = devicesBehind(facts);

  return (
    <Section
      title={t("list")}
      description={
        <>
          {status.enabled ? t("list_hint") : t("list_hint_off")}
          {isUpdatePossible === false && behind.length > 0 && (
            <span className="block pt-1">{t("behind_by_package")}</span>
          )}
        </>
      }
      actions={
        <>
          {mayAsk && isUpdatePossible && behind.length > 0 && (
            <UpdateRequestButton
              label={t("update_all")}
              asked={t("update_all_asked", { count: behind.length })}
            />
          )}
          <Button icon={Plus} disabled={status.listeningOn === null} onClick={() => setPairing(true)}>
            {t("pair")}
          </Button>
        </>
      }
    >
      {devices.some(({ role, active }) => role === "kiosk" && active) && <KioskOffNotice />}
      <List>
        {facts.map((each) => (
          <DeviceRow key={each.device.id} {...each} />
        ))}
      </List>
      {isPairing && <PairingDialog status={status} devices={devices} onClose={() => setPairing(false)} />}
    </Section>
  );
}
