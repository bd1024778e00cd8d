import { Trash2 } from "lucide-react";
import { useState } from "react";
import { useSignedInStaff } from "@/domain/session";
import { roleLabel, saveRoles } from "@/domain/staff";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import type { BundleGrants, Permission, RoleGrants, RolesOwnership, StaffView } from "@/native/bindings.gen";
import { Button, confirm, Field, FormGrid, Input, Modal, Segmented, SubmitActions, toast } from "@/ui";
import { PermissionGrid } from "./permission-grid";
import { HELD_BY_EVERYONE, roleIdFromLabel, summaryText, togglePermission } from "./permissions";

const CUSTOM = "custom";

interface RoleEditorProps {
  /** Absent for a new role. */
  role: RoleGrants | undefined;
  roles: RoleGrants[];
  bundles: BundleGrants[];
  ownership: RolesOwnership;
  carriers: StaffView[];
  onClose(): void;
}

const isSameSet = (first: readonly Permission[], second: readonly Permission[]) =>
  first.toSorted().join() === second.toSorted().join();

export function RoleEditor({ role, roles, bundles, ownership, carriers, onClose }: RoleEditorProps) {
  const t = useT("tessaron.roles");
  const actorId = useSignedInStaff()?.id ?? "";
  const { busy, attempt } = useAttempt();
  const storedName = role ? roleLabel(role.role, role.label) : "";
  const [typedName, setName] = useState(storedName);
  const [bundle, setBundle] = useState(role ? role.bundle : "standard");
  const [grants, setGrants] = useState(role?.grants ?? []);

  const name = typedName.trim();
  const others = roles.filter((each) => each.role !== role?.role);
  const ticks = bundles.find((each) => each.bundle === bundle)?.grants ?? grants;
  const nameTaken = others.some(
    (each) => roleLabel(each.role, each.label).toLowerCase() === name.toLowerCase(),
  );
  const nameLocked = role !== undefined && ownership.lockedLabels.includes(role.role);
  const unchanged = role && name === storedName && bundle === role.bundle && isSameSet(grants, role.grants);
  const canSave = name !== "" && !nameTaken && !nameLocked && !unchanged;

  function chooseBundle(choice: string) {
    if (choice === CUSTOM) setGrants([...ticks]);
    setBundle(choice === CUSTOM ? null : choice);
  }

  async function store(list: RoleGrants[]) {
    if (!(await attempt(() => saveRoles(list, actorId)))) return;
    toast.success(t("saved"));
    onClose();
  }

  function save() {
    if (!canSave) return;
    if (!role) {
      const taken = roles.map((each) => each.role);
      return store([...roles, { role: roleIdFromLabel(name, taken), bundle, grants, label: name }]);
    }
    const edited = { role: role.role, bundle, grants, label: name === roleLabel(role.role) ? null : name };
    return store(roles.map((each) => (each.role === role.role ? edited : each)));
  }

  async function remove() {
    const question = { title: t("remove_title", { name: storedName }), description: t("remove_body") };
    if (await confirm({ ...question, confirmLabel: t("remove"), destructive: true })) await store(others);
  }

  const activeCarriers = carriers.filter((member) => member.active).length;
  const footer = (
    <>
      {role && !ownership.managed && (
        <div className="me-auto flex min-w-0 flex-1 items-center gap-2 text-caption text-fg-muted">
          <Button variant="ghost" icon={Trash2} disabled={busy || carriers.length > 0} onClick={remove}>
            {t("remove")}
          </Button>
          {activeCarriers > 0 && t("remove_blocked", { count: activeCarriers })}
          {activeCarriers === 0 && carriers.length > 0 && t("remove_blocked_inactive")}
        </div>
      )}
      <SubmitActions label={t("save")} onCancel={onClose} busy={busy} disabled={!canSave} />
    </>
  );

  return (
    <Modal
      size="xl"
      title={role ? storedName : t("add")}
      description={`${t("this_role")} ${summaryText([...HELD_BY_EVERYONE, ...ticks])}`}
      footer={footer}
      onClose={onClose}
      onSubmit={save}
    >
      <FormGrid>
        <Field
          label={t("name")}
          hint={role && t("id_is", { id: role.role })}
          error={nameTaken && t("name_taken")}
        >
          <Input value={typedName} disabled={nameLocked} onValueChange={setName} />
        </Field>
        <Field label={t("permissions")} hint={t("bundle_hint")}>
          <Segmented
            options={["standard", "full", CUSTOM].map((value) => ({ value, label: t(`bundle.${value}`) }))}
            value={bundle ?? CUSTOM}
            disabled={ownership.managed}
            onChange={chooseBundle}
          />
        </Field>
      </FormGrid>
      <PermissionGrid
        ticks={ticks}
        alreadyHeld={role?.grants ?? []}
        onToggle={
          bundle || ownership.managed
            ? undefined
            : (permission) => setGrants(togglePermission(grants, permission))
        }
      />
    </Modal>
  );
}
