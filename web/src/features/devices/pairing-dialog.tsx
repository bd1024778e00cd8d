import { CircleCheck, TimerOff } from "lucide-react";
import { useState } from "react";
import { useT } from "@/i18n";
import type { DeviceView, LanStatus, MintedPairingCode } from "@/native/bindings.gen";
import { FingerprintDetail } from "@/parts/fingerprint";
import { Button, Detail, Details, EmptyState, ErrorState, LoadingState, Modal, Progress } from "@/ui";
import { addressesToType } from "./facts";
import { usePairingCode } from "./use-pairing-code";

const HURRY_SECONDS = 30;

function LiveCode({ code, ttlSeconds, secondsLeft }: MintedPairingCode & { secondsLeft: number }) {
  const t = useT("tessaron.devices");
  const time = `${Math.floor(secondsLeft / 60)}:${String(secondsLeft % 60).padStart(2, "0")}`;
  return (
    <div className="flex flex-col gap-2 rounded-xl bg-fg/5 p-4 text-center">
      <output dir="ltr" aria-label={t("code")} className="font-bold text-5xl tabular-nums tracking-widest">
        {code.slice(0, 3)}
        <span className="ms-4">{code.slice(3)}</span>
      </output>
      <Progress
        aria-label={t("code_time_left", { time })}
        value={secondsLeft}
        max={ttlSeconds}
        tone={secondsLeft > HURRY_SECONDS ? "primary" : "warn"}
      />
      <p className="text-caption text-fg-muted tabular-nums">{t("code_time_left", { time })}</p>
    </div>
  );
}

function Invitation({ status }: { status: LanStatus }) {
  const t = useT("tessaron.devices");
  const [code, mintAnother] = usePairingCode();
  if (code.state === "minting") return <LoadingState />;
  if (code.state === "failed") return <ErrorState message={code.message} onRetry={mintAnother} />;
  if (code.state === "dead") {
    return (
      <EmptyState
        icon={TimerOff}
        tone="warn"
        title={t("code_dead")}
        description={code.hasExpired ? t("code_expired") : t("code_withdrawn")}
        action={<Button onClick={mintAnother}>{t("new_code")}</Button>}
      />
    );
  }

  return (
    <>
      <p className="text-fg-muted">{t("pair_steps")}</p>
      <LiveCode {...code} />
      <Details>
        {addressesToType(status).map((address) => (
          <Detail key={address} label={t("address")}>
            <span dir="ltr">{address}</span>
          </Detail>
        ))}
        <FingerprintDetail label={t("fingerprint")} sha256={status.certSha256} />
      </Details>
      <p className="text-caption text-fg-muted">{t("pair_compare")}</p>
    </>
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
        <EmptyState
          icon={CircleCheck}
          tone="ok"
          title={t("paired", { name: newcomer.name })}
          description={t(`role_${newcomer.role}`)}
        />
      ) : (
        <Invitation status={status} />
      )}
    </Modal>
  );
}
