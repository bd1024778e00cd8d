import { useState } from "react";
import { useLocalized } from "@/domain/catalog/languages";
import type { ExtrasGroup } from "@/domain/catalog/types";
import { groupProblems } from "@/domain/catalog/validation";
import { unlessEmpty } from "@/domain/lists";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { Button, Modal } from "@/ui";
import { publishCatalog } from "../document/working-copy";
import { useEditor } from "../editor-context";
import { useEditedLanguages } from "../languages";
import { ProblemList } from "../problem-list";
import { withLastingSlugs } from "./group-edits";
import { GroupsEditor } from "./groups-editor";

export function SharedGroupsDialog({ onClose }: { onClose(): void }) {
  const t = useT("tessaron.catalog");
  const common = useT("common");
  const localized = useLocalized();
  const { document, catalog } = useEditor();
  const { base } = useEditedLanguages();
  const [stored] = useState(document.optionGroups ?? []);
  const [groups, setGroups] = useState(stored);
  const [problems, setProblems] = useState<string[]>([]);
  const { busy, attempt } = useAttempt();

  const usesOf = ({ slug }: ExtrasGroup) =>
    catalog.entries.filter(({ item }) => item.optionGroupRefs?.includes(slug)).length;

  function edit(edited: ExtrasGroup[]) {
    const removed = groups.filter((group) => !edited.some(({ slug }) => slug === group.slug));
    const refusals = removed
      .filter((group) => usesOf(group) > 0)
      .map((group) => t("shared_groups.in_use", { group: localized(group.label), count: usesOf(group) }));
    setProblems(refusals);
    if (refusals.length === 0) setGroups(edited);
  }

  async function save() {
    const found = [...groupProblems("Shared option groups", groups)];
    setProblems(found);
    if (found.length > 0) return;
    await publishCatalog({
      ...document,
      optionGroups: unlessEmpty(withLastingSlugs(groups, stored, base)),
    });
    onClose();
  }

  return (
    <Modal
      size="xl"
      title={t("shared_groups.title")}
      description={t("shared_groups.intro")}
      preventOutsideClose={groups !== stored}
      onClose={onClose}
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            {common("cancel")}
          </Button>
          <Button
            busy={busy}
            disabled={groups === stored}
            onClick={() => attempt(save, t("toast_save_failed"))}
          >
            {common("save")}
          </Button>
        </>
      }
    >
      <ProblemList problems={problems} />
      <ul className="flex flex-wrap gap-x-5 text-caption text-fg-muted empty:hidden">
        {groups.map((group) => (
          <li key={group.slug}>
            {localized(group.label)}: {t("shared_groups.used_by", { count: usesOf(group) })}
          </li>
        ))}
      </ul>
      <GroupsEditor groups={groups} onChange={edit} />
    </Modal>
  );
}
