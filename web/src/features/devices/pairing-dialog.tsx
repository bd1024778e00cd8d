import { CircleCheck } from "lucide-react";
import { useState } from "react";
import { useSession } from "@/domain/session";
import { useT } from "@/i18n";
import { commands, type DeviceView, type LanStatus } from "@/native/bindings.gen";
import { FingerprintDetail } from "@/parts/fingerprint";
import { PairingCodeView, usePairingCode } from "@/parts/pairing-code";
import { Badge, Button, Detail, Details, EmptyState, Modal, typed } from "@/ui";
import { addressesToType } from "./facts";
import { KioskOffNotice } from "./kiosk-off-notice";

/** In the name of whoever is signed in when it is minted. */
const mintDeviceCode = () => commands.generatePairingCode(useSession.getState().staff?.id ?? "");

function Invitation({ status }: { status: LanStatus }) {
  const t = useT("tessaron.devices");
  const [code, mintAnother] = usePairingCode(mintDeviceCode);
  const addresses = addressesToType(status);
  return (
    <PairingCodeView
      code={code}
      mintAnother={mintAnother}
      lead={
        // A device finds the master by itself only while the master announces itself on the network.
        <p className="text-fg-muted">{t(status.advertising ? "pair_steps" : "pair_steps_typed")}</p>
      }
    >
      <Details>
        {addresses.map((address) => (
          <Detail key={address} label={t("address")}>
            <span dir="ltr">{address}</span>
          </Detail>
        ))}
        {addresses.length === 0 && (
          // Told where the address would stand, rather than leaving the steps above pointing at nothing.
          <Detail label={t("address")}>
            <Badge tone="warn">{t("no_address")}</Badge>
          </Detail>
        )}
        <FingerprintDetail label={t("fingerprint")} sha256={status.certSha256} />
      </Details>
      <p className="text-caption text-fg-muted">{t("pair_compare")}</p>
    </PairingCodeView>
  );
}

interface PairingDialogProps {
  status: LanStatus;
  devices: DeviceView[];
  onClose(): void;
}

export function PairingDialog({ status, devices, onClose }: PairingDialogProps) {
  const t = useT("tessaron.devices");
  const tCommon = useT("common");
  const [known, setKnown] = useState(devices);
  const newcomer = devices.find(({ id }) => !known.some((device) => device.id === id));

  const footer = newcomer ? (
    <>
      <Button variant="outline" onClick={() => setKnown(devices)}>
        {t("pair_another")}
      </Button>
      <Button onClick={onClose}>{tCommon("done")}</Button>
    </>
  ) : (
    <Button variant="outline" onClick={onClose}>
      {tCommon("close")}
    </Button>
  );
  return (
    <Modal title={t("pair")} onClose={onClose} footer={footer}>
      {newcomer ? (
        <div className="flex flex-col gap-4">
          <EmptyState
            icon={CircleCheck}
            tone="ok"
            title={t("paired", { name: typed(newcomer.name) })}
            description={t(`role_${newcomer.role}`)}
          />
          {newcomer.role === "kiosk" && <KioskOffNotice />}
        </div>
      ) : (
        <Invitation status={status} />
      )}
    </Modal>
  );
}
