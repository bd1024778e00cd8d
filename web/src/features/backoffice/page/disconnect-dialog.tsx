import { useState } from "react";
import { preservedCatalog } from "@/domain/catalog/own";
import { useCatalog } from "@/domain/catalog/published";
import { pinProof, useSignedInStaff } from "@/domain/session";
import { useSetting } from "@/domain/settings";
import { rolesOwnershipQuery, staffQuery } from "@/domain/staff";
import { useAttempt } from "@/domain/use-attempt";
import { preservedIdentity } from "@/domain/venue/identity";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { closeQueueQuery } from "@/services/backoffice/closes";
import { type DisconnectChoices, disconnectBackoffice } from "@/services/backoffice/pairing";
import {
  Banner,
  Button,
  Checkbox,
  Field,
  FormGrid,
  Input,
  Modal,
  PIN_MIN_DIGITS,
  PinInput,
  Select,
  toast,
} from "@/ui";

const lettersAndDigits = (text: string) => text.replace(/[^\p{L}\p{N}]/gu, "").toLowerCase();

function Consequences() {
  const t = useT("tessaron.backoffice");
  const name = useSetting(venue.name);
  const items = useCatalog().data?.entries.length ?? 0;
  const people = useNative(staffQuery).data?.filter(({ source }) => source === "sync").length ?? 0;
  const unpushed = useNative(closeQueueQuery).data?.filter(({ status }) => status !== "pushed").length ?? 0;
  return (
    <>
      <ul className="list-disc ps-5">
        <li>{t("keeps_catalog", { count: items })}</li>
        <li>{t("keeps_staff", { count: people })}</li>
        <li>{t("keeps_identity", { name })}</li>
      </ul>
      {unpushed > 0 && <Banner tone="warn">{t("unpushed_closes", { count: unpushed })}</Banner>}
    </>
  );
}

/** A tick for each thing that was set aside at pairing. */
function RestoreChoices({
  choices,
  onChange,
}: {
  choices: DisconnectChoices;
  onChange(choices: DisconnectChoices): void;
}) {
  const t = useT("tessaron.backoffice");
  const catalog = useSetting(preservedCatalog);
  const identity = useSetting(preservedIdentity)?.identity;
  const roles = useNative(rolesOwnershipQuery).data?.preservedRoles;
  const tick = (choice: keyof DisconnectChoices, label: string) => (
    <Checkbox
      label={label}
      checked={choices[choice] ?? false}
      onChange={(on) => onChange({ ...choices, [choice]: on })}
    />
  );
  return (
    <div className="empty:hidden">
      {catalog && tick("restoreOwnCatalog", t("restore_catalog", { count: catalog.itemCount }))}
      {identity && tick("restoreOwnVenue", t("restore_identity", { name: identity.venueName }))}
      {typeof roles === "number" && tick("restoreOwnRoles", t("restore_roles", { count: roles }))}
    </div>
  );
}

export function DisconnectDialog({ onClose }: { onClose(): void }) {
  const t = useT("tessaron.backoffice");
  const { busy, attempt } = useAttempt();
  const name = useSetting(venue.name);
  const signedInId = useSignedInStaff()?.id ?? "";
  const [choices, setChoices] = useState<DisconnectChoices>({});
  const [typedName, setTypedName] = useState("");
  const [approverId, setApproverId] = useState(signedInId);
  const [pin, setPin] = useState("");
  const approvers = useNative({
    key: ["staff", "holding", "backoffice.write"],
    read: () => unwrap(commands.getStaffHolding({ permission: "backoffice.write" })),
  }).data;
  const isConfirmed = lettersAndDigits(typedName) === lettersAndDigits(name) && pin.length >= PIN_MIN_DIGITS;

  async function disconnect() {
    const proof = await pinProof(pin);
    setPin("");
    await unwrap(
      commands.authorizeBackofficeDisconnect({
        confirmVenueName: typedName,
        staffId: approverId,
        pinProof: proof,
      }),
    );
    const { ok, error } = await disconnectBackoffice(choices);
    toast.success(Object.values(choices).some(Boolean) ? t("disconnected_restored") : t("disconnected"));
    if (!ok) toast.error(error ?? t("sync_failed"));
    onClose();
  }

  return (
    <Modal
      size="lg"
      title={t("disconnect_title")}
      description={t("disconnect_body")}
      onClose={onClose}
      onSubmit={() => attempt(disconnect)}
      footer={
        <Button type="submit" variant="destructive" busy={busy} disabled={!isConfirmed}>
          {t("disconnect_confirm")}
        </Button>
      }
    >
      <Consequences />
      <RestoreChoices choices={choices} onChange={setChoices} />
      <FormGrid>
        {lettersAndDigits(name) !== "" && (
          <Field label={t("type_name", { name })} className="col-span-full">
            <Input value={typedName} onValueChange={setTypedName} />
          </Field>
        )}
        <Field label={t("approver")}>
          <Select
            options={(approvers ?? []).map((member) => ({ value: member.id, label: member.name }))}
            value={approverId}
            onChange={setApproverId}
          />
        </Field>
        <Field label={t("approver_pin")}>
          <PinInput value={pin} onChange={setPin} />
        </Field>
      </FormGrid>
    </Modal>
  );
}
