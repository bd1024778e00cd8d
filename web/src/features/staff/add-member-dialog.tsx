import { useState } from "react";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import { commands, textLimits } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Banner, Button, Field, Input, Modal, Select, toast } from "@/ui";
import { missingForNewMember, namesakeOf, useRoleOptions, useStaffCommand } from "./member";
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
  const roster = useNative(staffQuery).data ?? [];
  const [name, setName] = useState("");
  const [role, setRole] = useState("");
  const missing = missingForNewMember(name, role);
  // A second person of the same name is added on purpose, by the button that says so.
  const namesake = namesakeOf(name, roster);

  async function add() {
    if (missing) return;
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
        <>
          {missing && <p className="me-auto self-center text-caption text-fg-muted">{t(missing)}</p>}
          <Button type="submit" busy={busy} disabled={missing !== undefined}>
            {namesake ? t("add_anyway") : t("add_confirm")}
          </Button>
        </>
      }
    >
      <Field label={t("name")}>
        <Input limit={textLimits.staffName} value={name} onValueChange={setName} />
      </Field>
      {namesake && (
        <Banner tone="warn">
          {t(namesake.active ? "name_taken" : "name_taken_deactivated", { name: namesake.name })}
        </Banner>
      )}
      <RoleField role={role} onChange={setRole} />
    </Modal>
  );
}
