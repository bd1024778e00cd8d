import { Ban, EllipsisVertical, Pencil, Trash2 } from "lucide-react";
import { useState } from "react";
import { shownDeviceName } from "@/domain/device";
import { showFailure } from "@/domain/failures";
import { useSignedInStaff } from "@/domain/session";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type DeviceView, textLimits } from "@/native/bindings.gen";
import { confirm, Field, IconButton, Input, Menu, MenuItem, Modal, SubmitActions, toast } from "@/ui";

function RenameDialog({
  device,
  actorId,
  onClose,
}: {
  device: DeviceView;
  actorId: string;
  onClose(): void;
}) {
  const t = useT("tessaron.devices");
  const tCommon = useT("common");
  const [name, setName] = useState(() => shownDeviceName(device));
  const rename = () =>
    unwrap(commands.renameDevice({ deviceId: device.id, name, actorStaffId: actorId })).then(
      onClose,
      showFailure,
    );

  return (
    <Modal
      title={t("rename_title", { name: shownDeviceName(device) })}
      onClose={onClose}
      onSubmit={rename}
      footer={<SubmitActions label={tCommon("save")} onCancel={onClose} disabled={!name.trim()} />}
    >
      <Field label={t("name")}>
        <Input autoFocus limit={textLimits.deviceName} value={name} onValueChange={setName} />
      </Field>
    </Modal>
  );
}

/**
 * `isThisDevice`: the master's own row, which is never revoked. A row of a master that was replaced may be.
 * `revokeDescription`: what revoking this kind of device means, where it is not what it means for a till.
 */
export function DeviceMenu({
  device,
  isThisDevice,
  revokeDescription,
}: {
  device: DeviceView;
  isThisDevice: boolean;
  revokeDescription?: string;
}) {
  const t = useT("tessaron.devices");
  const actorId = useSignedInStaff()?.id ?? "";
  const [isRenaming, setRenaming] = useState(false);
  const { id } = device;
  const name = shownDeviceName(device);

  async function revoke() {
    const agreed = await confirm({
      title: t("revoke_title", { name }),
      description: revokeDescription ?? t("revoke_description"),
      confirmLabel: t("revoke"),
      destructive: true,
    });
    if (!agreed) return;
    await unwrap(commands.revokeDevice({ deviceId: id, actorStaffId: actorId })).then(
      () => toast.success(t("revoked", { name })),
      showFailure,
    );
  }

  const forget = () =>
    unwrap(commands.forgetDevice({ deviceId: id, actorStaffId: actorId })).then(
      () => toast.success(t("forgotten", { name })),
      showFailure,
    );

  return (
    <>
      <Menu trigger={<IconButton variant="ghost" icon={EllipsisVertical} label={t("actions", { name })} />}>
        <MenuItem icon={Pencil} onSelect={() => setRenaming(true)}>
          {t("rename")}
        </MenuItem>
        {device.active && !isThisDevice && (
          <MenuItem icon={Ban} destructive onSelect={revoke}>
            {t("revoke")}
          </MenuItem>
        )}
        {!device.active && (
          <MenuItem icon={Trash2} destructive onSelect={forget}>
            {t("forget")}
          </MenuItem>
        )}
      </Menu>
      {isRenaming && <RenameDialog device={device} actorId={actorId} onClose={() => setRenaming(false)} />}
    </>
  );
}
