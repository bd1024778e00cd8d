import { Trash2 } from "lucide-react";
import { type CustomerGroup, customerGroups } from "@/domain/customer-groups";
import { removeAt, replaceAt } from "@/domain/lists";
import { useT } from "@/i18n";
import { NameAdder } from "@/parts/name-adder";
import { CommittedText, confirm, FormSection, IconButton, toast } from "@/ui";
import { useOption } from "./use-option";

export function GroupsTab() {
  const t = useT("tessaron.customers.settings");
  const [{ groups }, setStored] = useOption(customerGroups);

  function save(changed: CustomerGroup[]): boolean {
    const named = changed.every(({ name }) => name !== "");
    if (named) setStored({ groups: changed });
    else toast.error(t("group_needs_name"));
    return named;
  }

  const add = (name: string) => save([...groups, { id: crypto.randomUUID(), name }]);

  async function remove({ name }: CustomerGroup, index: number) {
    const question = { title: t("group_remove_confirm", { name }), description: t("group_remove_hint") };
    if (await confirm({ ...question, confirmLabel: t("group_remove"), destructive: true }))
      save(removeAt(groups, index));
  }

  return (
    <FormSection title={t("groups")} description={t("groups_hint")}>
      {groups.map((group, index) => (
        <GroupRow
          key={`${group.id} ${group.name}`}
          name={group.name}
          onRename={(name) => save(replaceAt(groups, index, { ...group, name }))}
          onRemove={() => remove(group, index)}
        />
      ))}
      <NameAdder className="flex gap-2" label={t("group_new")} addLabel={t("group_add")} onAdd={add} />
    </FormSection>
  );
}

interface GroupRowProps {
  name: string;
  onRename(name: string): void;
  onRemove(): void;
}

function GroupRow({ name, onRename, onRemove }: GroupRowProps) {
  const t = useT("tessaron.customers.settings");
  function rename(typed: string) {
    if (typed.trim() !== name) onRename(typed.trim());
  }

  return (
    <div className="flex gap-2">
      <CommittedText className="flex-1" aria-label={t("group_name")} value={name} onCommit={rename} />
      <IconButton icon={Trash2} label={t("group_remove")} onClick={onRemove} />
    </div>
  );
}
