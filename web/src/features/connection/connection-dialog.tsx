import { useState } from "react";
import { type LinkStatus, useLinkStatus, useProfile } from "@/domain/device";
import { useMasterInfo } from "@/domain/master";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type DeviceProfile } from "@/native/bindings.gen";
import { DeviceResetButton } from "@/parts/device-reset";
import { FingerprintDetail } from "@/parts/fingerprint";
import { ask, Badge, Banner, Button, Detail, Details, List, Modal, type Tone } from "@/ui";
import { FindMaster } from "./find-master";
import { bareAddress, type FoundMaster } from "./master-address";
import { MasterCard } from "./master-card";
import { promote } from "./promote";
import { Step } from "./step";
import { useInlineAttempt } from "./use-inline-attempt";
import { WayOut } from "./way-out";

const LINK_TONES: Partial<Record<LinkStatus, Tone>> = { live: "ok", connecting: "warn" };

export function openConnectionDialog() {
  void ask((close) => <ConnectionDialog onClose={() => close()} />);
}

/** How a replica stands with its master, and the three ways out when the master is gone. */
function ConnectionDialog({ onClose }: { onClose(): void }) {
  const t = useT("tessaron.connection");
  const profile = useProfile();
  const [moving, setMoving] = useState(false);
  const masterAnswers = useLinkStatus() === "live";
  const { busy, failure, attempt } = useInlineAttempt();
  if (!profile) return null;

  return moving ? (
    <Modal title={t("move_title")} description={t("move_hint")} onClose={onClose}>
      <PointAtMaster onBack={() => setMoving(false)} />
    </Modal>
  ) : (
    <Modal title={t("title")} onClose={onClose}>
      <LinkFacts profile={profile} />
      {failure && <Banner tone="danger">{failure}</Banner>}
      <List>
        <WayOut name="move">
          <Button variant="outline" onClick={() => setMoving(true)}>
            {t("move_button")}
          </Button>
        </WayOut>
        {profile.role === "terminal" && (
          <WayOut name="promote">
            <Button variant="outline" busy={busy} onClick={() => attempt(() => promote(masterAnswers))}>
              {t("promote_button")}
            </Button>
          </WayOut>
        )}
        <WayOut name="reset">
          <DeviceResetButton variant="outline" label={t("reset_button")} />
        </WayOut>
      </List>
    </Modal>
  );
}

function LinkFacts({ profile }: { profile: DeviceProfile }) {
  const t = useT("tessaron.connection");
  const link = useLinkStatus();
  const version = useMasterInfo()?.version;
  return (
    <Details>
      <Detail label={t("state")}>
        <Badge dot tone={LINK_TONES[link] ?? "danger"}>
          {t(`link.${link}`)}
        </Badge>
      </Detail>
      <Detail label={t("this_device")}>
        {profile.deviceName} · {t(`role.${profile.role}`)}
      </Detail>
      <Detail label={t("master")}>
        {bareAddress(profile.masterUrl ?? "")}
        {version && ` · ${t("version", { version })}`}
      </Detail>
      <FingerprintDetail label={t("fingerprint")} sha256={profile.masterCertSha256} />
    </Details>
  );
}

function PointAtMaster({ onBack }: { onBack(): void }) {
  const t = useT("tessaron.connection");
  const [master, setMaster] = useState<FoundMaster>();
  const { busy, failure, attempt } = useInlineAttempt();
  if (!master) return <FindMaster onFound={setMaster} onBack={onBack} />;

  const follow = () => unwrap(commands.setMasterUrl(master.url)).then(() => location.reload());
  return (
    <Step
      label={t("follow")}
      busy={busy}
      failure={failure}
      onSubmit={() => attempt(follow)}
      onBack={() => setMaster(undefined)}
    >
      <MasterCard master={master} />
    </Step>
  );
}
