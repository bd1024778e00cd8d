import { useState } from "react";
import { useT } from "@/i18n";
import { commands, textLimits } from "@/native/bindings.gen";
import { Button, Field, Input, Modal, Select, toast } from "@/ui";
import { useRoleOptions, useStaffCommand } from "./member";
import { summaryText } from "./permissions";

export function RoleField({ role, onChange }: { role: string; onChange?(role: string): void }) {
  const t = useT("tessaron.staff_page");
  const roles = useRoleOptions();
  const chosen = roles.find(({ value }) => value === role);
  return (
    <Field label={t("role")} hint={chosen && summaryText(chosen.grants)}>
      <Select
        options={roles}
        placeholder={role || undefined}
        value={role}
        disabled={!onChange}
        onChange={(next) => onChange?.(next)}
      />
    </Field>
  );
}

export function AddMemberDialog({ onClose }: { onClose(): void }) {
  const t = useT("tessaron.staff_page");
  const { busy, run } = useStaffCommand();
  const [name, setName] = useState("");
  const [role, setRole] = useState("");

  async function add() {
    if (
      !(await run(
        (actorId) => commands.staffCreate({ name: name.trim(), role, actorStaffId: actorId }),
        t("err_add"),
      ))
    )
      return;
    toast.success(t("added", { name: name.trim() }));
    onClose();
  }

  return (
    <Modal
      title={t("add")}
      description={t("add_hint")}
      onClose={onClose}
      onSubmit={add}
      footer={
        <Button type="submit" busy={busy} disabled={!name.trim() || !role}>
          {t("add_confirm")}
        </Button>
      }
    >
      <Field label={t("name")}>
        <Input limit={textLimits.staffName} value={name} onValueChange={setName} />
      </Field>
      <RoleField role={role} onChange={setRole} />
    </Modal>
  );
}
