import { ShieldAlert } from "lucide-react";
import { useState } from "react";
import { failureText } from "@/domain/failures";
import type { ApprovalRequest } from "@/domain/services";
import { pinProof } from "@/domain/session";
import { useApprovers, useRoleLabel } from "@/domain/staff";
import { useT } from "@/i18n";
import type { Approval, StaffView } from "@/native/bindings.gen";
import { ask, EmptyState, ErrorState, List, ListRow, LoadingState, Modal, typed } from "@/ui";
import { PinPrompt } from "./pin-prompt";
import { PersonAvatar } from "./roster";

function Approvers({
  permission,
  mayBeSelf,
  onPick,
}: Omit<ApprovalRequest, "what"> & {
  onPick: (member: StaffView) => void;
}) {
  const t = useT();
  const roleLabel = useRoleLabel();
  const { data: holders, error, refetch } = useApprovers(permission, mayBeSelf);

  if (!permission)
    return <EmptyState icon={ShieldAlert} tone="warn" title={t("tessaron.approval.no_managers")} />;
  if (!holders)
    return error ? <ErrorState message={failureText(error)} onRetry={refetch} /> : <LoadingState />;
  if (holders.length === 0) {
    const label = t(`tessaron.roles.permission.${permission}`, { defaultValue: permission });
    return (
      <EmptyState
        icon={ShieldAlert}
        tone="warn"
        title={t("tessaron.approval.no_holders", { permission: label })}
      />
    );
  }
  return (
    <>
      <p className="text-fg-muted">
        {t(mayBeSelf ? "tessaron.approval.whose_pin" : "tessaron.approval.who")}
      </p>
      <List>
        {holders.map((member) => (
          <ListRow
            key={member.id}
            leading={<PersonAvatar person={member} size="md" />}
            title={typed(member.name)}
            description={roleLabel(member.role)}
            onPress={() => onPick(member)}
          />
        ))}
      </List>
    </>
  );
}

function ApprovalDialog({
  what,
  permission,
  mayBeSelf,
  answer,
}: ApprovalRequest & { answer: (approval?: Approval) => void }) {
  const t = useT("tessaron.approval");
  const [approver, setApprover] = useState<StaffView>();

  return (
    <Modal size="sm" title={what ? t("title", { what }) : t("title_plain")} onClose={() => answer()}>
      {approver ? (
        <PinPrompt
          person={approver}
          title={typed(approver.name)}
          confirmLabel={t("approve")}
          onSubmit={async (pin) => void answer({ staffId: approver.id, pinProof: await pinProof(pin) })}
          leaveLabel={t("not_you")}
          onLeave={() => setApprover(undefined)}
        />
      ) : (
        <Approvers permission={permission} mayBeSelf={mayBeSelf} onPick={setApprover} />
      )}
    </Modal>
  );
}

/** The PIN is not checked here: the engine judges it together with the command that it approves. */
export function askForApproval(request: ApprovalRequest): Promise<Approval | undefined> {
  return ask<Approval>((answer) => <ApprovalDialog {...request} answer={answer} />);
}
