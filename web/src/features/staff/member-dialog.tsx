import { useState } from "react";
import { useNow } from "@/domain/dates";
import { usePicture } from "@/domain/pictures";
import { pinProof, useSignedInStaff } from "@/domain/session";
import { useT } from "@/i18n";
import { commands, type StaffView, textLimits } from "@/native/bindings.gen";
import { PictureChoice } from "@/parts/picture-choice";
import {
  Avatar,
  Banner,
  Button,
  confirm,
  Field,
  Input,
  List,
  ListRow,
  Modal,
  PIN_MIN_DIGITS,
  PinPad,
  toast,
  typed,
} from "@/ui";
import { RoleField } from "./add-member-dialog";
import { lastActiveText, useStaffCommand } from "./member";

interface MemberProps {
  member: StaffView;
  onClose(): void;
}

function ResetPinDialog({ member, onClose }: MemberProps) {
  const t = useT("tessaron.staff_page");
  const { busy, run } = useStaffCommand();
  const [pin, setPin] = useState("");

  async function reset() {
    const proof = await pinProof(pin);
    setPin("");
    if (
      !(await run(
        (actorId) => commands.staffClearPin({ id: member.id, actorStaffId: actorId, pinProof: proof }),
        t("err_reset_pin"),
      ))
    )
      return;
    toast.success(t("sets_new_pin", { name: member.name }));
    onClose();
  }

  return (
    <Modal
      size="sm"
      title={t("reset_title", { name: member.name })}
      description={t("reset_body")}
      onClose={onClose}
      footer={
        <Button busy={busy} disabled={pin.length < PIN_MIN_DIGITS} onClick={reset}>
          {t("reset_pin")}
        </Button>
      }
    >
      <PinPad value={pin} disabled={busy} onChange={setPin} onEnter={reset} />
    </Modal>
  );
}

function ActivationButton({ member, onClose }: MemberProps) {
  const t = useT("tessaron.staff_page");
  const { busy, run } = useStaffCommand();
  const { id, name, active } = member;

  async function toggle() {
    const question = { title: t("deactivate_title", { name }), description: t("deactivate_body") };
    if (active && !(await confirm({ ...question, confirmLabel: t("deactivate"), destructive: true }))) return;
    if (!(await run((actorId) => commands.staffUpdate({ id, active: !active, actorStaffId: actorId }))))
      return;
    if (!active) toast.success(t("back_on_login", { name }));
    onClose();
  }

  return (
    <Button variant={active ? "destructive" : "outline"} className="me-auto" busy={busy} onClick={toggle}>
      {active ? t("deactivate") : t("reactivate")}
    </Button>
  );
}

export function MemberDialog({ member, onClose }: MemberProps) {
  const t = useT("tessaron.staff_page");
  const { busy, run } = useStaffCommand();
  const [name, setName] = useState(member.name);
  const [role, setRole] = useState(member.role);
  const [avatarUrl, setAvatarUrl] = useState(member.avatarUrl ?? "");
  const [resetting, setResetting] = useState(false);
  const now = useNow();

  const isSynced = member.source === "sync";
  const isMe = useSignedInStaff()?.id === member.id;
  const editable = !isSynced && !isMe;
  const newAvatar = avatarUrl === (member.avatarUrl ?? "") ? null : avatarUrl;
  const changed = name.trim() !== member.name || role !== member.role || newAvatar !== null;

  async function save() {
    if (
      await run((actorId) =>
        commands.staffUpdate({
          id: member.id,
          name: name.trim(),
          role,
          avatarUrl: newAvatar,
          actorStaffId: actorId,
        }),
      )
    )
      onClose();
  }

  const footer = editable && (
    <>
      <ActivationButton member={member} onClose={onClose} />
      <Button type="submit" busy={busy} disabled={!name.trim() || !changed}>
        {t("save")}
      </Button>
    </>
  );

  return (
    <Modal title={typed(member.name)} footer={footer} onClose={onClose} onSubmit={save}>
      {!editable && <Banner tone="neutral">{isSynced ? t("synced_note") : t("own_row_note")}</Banner>}
      {isSynced && !member.active && <Banner tone="warn">{t("follows_backoffice")}</Banner>}
      <div className="flex items-end gap-3">
        <Avatar size="lg" name={name} src={usePicture(avatarUrl)} />
        <Field label={t("name")} className="flex-1">
          <Input limit={textLimits.staffName} value={name} disabled={!editable} onValueChange={setName} />
        </Field>
        {editable && (
          <PictureChoice label={t("photo")} url={avatarUrl} onChange={(url) => setAvatarUrl(url ?? "")} />
        )}
      </div>
      <RoleField role={role} onChange={editable ? setRole : undefined} />
      <List>
        <ListRow
          title={member.hasPin ? t("pin_set") : t("pin_none")}
          description={`${t("last_active")}: ${lastActiveText(member, now)}`}
          trailing={
            member.hasPin && (
              <Button variant="outline" onClick={() => setResetting(true)}>
                {t("reset_pin")}
              </Button>
            )
          }
        />
      </List>
      {resetting && <ResetPinDialog member={member} onClose={() => setResetting(false)} />}
    </Modal>
  );
}
