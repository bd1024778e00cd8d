// An old master coming back as a terminal of the device that took its place.

import { useState } from "react";
import { lanStatusQuery } from "@/domain/network";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type RejoinResult } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { ask, Banner, Button, FormSection, Modal } from "@/ui";
import { FindMaster } from "./find-master";
import { askDeviceManager } from "./manager-pin";
import type { FoundMaster } from "./master-address";
import { PairingForm } from "./pairing-form";
import { WayOut } from "./way-out";

export function RejoinSection() {
  const t = useT("tessaron.connection");
  // The dialog has to outlive this page, which is gone once the device is no longer the master.
  const open = () => ask((close) => <RejoinDialog onClose={() => close()} />);
  return (
    <FormSection title={t("rejoin_section")}>
      <WayOut name="rejoin">
        <Button variant="outline" onClick={open}>
          {t("rejoin_button")}
        </Button>
      </WayOut>
    </FormSection>
  );
}

function RejoinDialog({ onClose }: { onClose(): void }) {
  const t = useT("tessaron.connection");
  const ownId = useNative(lanStatusQuery).data?.masterDeviceId;
  const [master, setMaster] = useState<FoundMaster>();
  const [result, setResult] = useState<RejoinResult>();

  async function rejoin(url: string, code: string, name: string) {
    const manager = await askDeviceManager(t("rejoin_act"));
    if (!manager) return;
    setResult(
      await unwrap(
        commands.rejoinAsReplica({
          masterUrl: url,
          code,
          deviceName: name,
          staffId: manager.staffId,
          pinProof: manager.pinProof,
        }),
      ),
    );
  }

  if (result) return <LostWrites result={result} />;
  return (
    <Modal title={t("rejoin")} description={t(master ? "pair_hint" : "rejoin_find_hint")} onClose={onClose}>
      {master ? (
        <PairingForm
          master={master}
          label={t("rejoin_confirm")}
          onPair={(code, name) => rejoin(master.url, code, name)}
          onBack={() => setMaster(undefined)}
        >
          <Banner tone="warn">{t("rejoin_warning")}</Banner>
        </PairingForm>
      ) : (
        <FindMaster ownId={ownId} onFound={setMaster} />
      )}
    </Modal>
  );
}

function LostWrites({ result }: { result: RejoinResult }) {
  const t = useT("tessaron.connection");
  const startAsTerminal = () => location.assign("/");
  return (
    <Modal
      size="lg"
      title={t("rejoined")}
      onClose={startAsTerminal}
      footer={<Button onClick={startAsTerminal}>{t("rejoined_continue")}</Button>}
    >
      <Banner tone={result.lostEvents > 0 ? "warn" : "ok"}>{t("lost", { count: result.lostEvents })}</Banner>
      {result.lostEvents > 0 && (
        <pre
          dir="ltr"
          className="min-h-32 select-text overflow-auto whitespace-pre-wrap wrap-anywhere rounded-lg bg-fg/5 p-3 text-xs"
        >
          {result.report}
        </pre>
      )}
      <p className="select-text text-caption text-fg-muted wrap-anywhere">
        {t("report_saved", { path: result.reportPath })}
      </p>
    </Modal>
  );
}
