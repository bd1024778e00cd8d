import { useSignedInStaff } from "@/domain/session";
import { usePageAccess } from "@/domain/settings-page";
import { usePendingChange } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import type { AgentStatus } from "@/native/bindings.gen";
import { Banner, Button, FormRow, FormSection, SwitchRow } from "@/ui";
import { doorFailureText, switchDoor } from "./door";

function useDoorSwitch() {
  const actorId = useSignedInStaff()?.id ?? "";
  const { pending, apply } = usePendingChange((enabled: boolean) => switchDoor(enabled, actorId));
  return { pending, turn: apply };
}

/** Says why no assistant can connect although the venue asked for the door. */
function ShutNotice({ status }: { status: AgentStatus }) {
  const t = useT("tessaron.assistants");
  const tCommon = useT("common");
  const { viewOnly } = usePageAccess();
  const { pending, turn } = useDoorSwitch();
  if (!status.enabled || status.listeningOn !== null) return null;

  const retry = !viewOnly && (
    <Button variant="outline" busy={pending !== undefined} onClick={() => turn(true)}>
      {tCommon("retry")}
    </Button>
  );
  return (
    <Banner tone="danger" title={t("not_listening")} action={retry}>
      <span className="wrap-anywhere">
        {status.error ? doorFailureText(status.error) : t("not_listening_hint")}
      </span>
    </Banner>
  );
}

function Fact({ label, hint, children }: { label: string; hint?: string; children: string }) {
  return (
    <FormRow label={label} hint={hint}>
      <span dir="ltr" className="select-text text-end font-semibold tabular-nums">
        {children}
      </span>
    </FormRow>
  );
}

export function DoorSection({ status }: { status: AgentStatus }) {
  const t = useT("tessaron.assistants");
  const { viewOnly } = usePageAccess();
  const { pending, turn } = useDoorSwitch();
  const { listeningOn } = status;

  return (
    <>
      <ShutNotice status={status} />
      <FormSection title={t("door")}>
        <SwitchRow
          label={t("enabled")}
          hint={t("enabled_hint")}
          checked={pending ?? status.enabled}
          disabled={viewOnly || pending !== undefined}
          onChange={turn}
        />
        {status.enabled && listeningOn !== null && (
          <Fact label={t("listening_on")} hint={t("listening_on_hint")}>
            {`127.0.0.1:${listeningOn}`}
          </Fact>
        )}
        <Fact label={t("endpoint_path")}>{status.endpointPath}</Fact>
        <Fact label={t("protocol_version")}>{status.protocolVersion}</Fact>
      </FormSection>
    </>
  );
}
