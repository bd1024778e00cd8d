import { ListChecks } from "lucide-react";
import { useState } from "react";
import { itemStockUnitId } from "@/domain/catalog/document";
import { useLocalized } from "@/domain/catalog/languages";
import { toggled, unlessEmpty } from "@/domain/lists";
import { useT } from "@/i18n";
import { Button, Card, Checkbox, Section } from "@/ui";
import { useEditor } from "../editor-context";
import { GroupsEditor } from "../options/groups-editor";
import { SharedGroupsDialog } from "../options/shared-groups-dialog";
import type { TabProps } from "./item-form";

function SharedGroups({ form: { item }, patch }: TabProps) {
  const t = useT("tessaron.catalog");
  const localized = useLocalized();
  const { document, readOnly } = useEditor();
  const [managing, setManaging] = useState(false);
  const { optionGroups = [] } = document;
  const { optionGroupRefs = [] } = item;

  function labelOf(slug: string) {
    const group = optionGroups.find((each) => each.slug === slug);
    return group
      ? `${localized(group.label)} · ${t("shared_group_options", { count: group.options.length })}`
      : slug;
  }
  // A group that has been removed since it was ticked stays listed until it is unticked.
  const slugs = [...new Set([...optionGroups.map(({ slug }) => slug), ...optionGroupRefs])];
  if (readOnly && slugs.length === 0) return null;

  return (
    <Section
      title={t("shared_groups_title")}
      description={slugs.length > 0 ? t("shared_groups_hint") : t("shared_groups_none")}
      actions={
        !readOnly && (
          <Button variant="outline" size="sm" icon={ListChecks} onClick={() => setManaging(true)}>
            {t("shared_groups_manage")}
          </Button>
        )
      }
    >
      <Card className="grid gap-y-0 py-2 empty:hidden @xl:grid-cols-2">
        {slugs.map((slug) => (
          <Checkbox
            key={slug}
            label={labelOf(slug)}
            checked={optionGroupRefs.includes(slug)}
            onChange={(on) => patch({ optionGroupRefs: unlessEmpty(toggled(optionGroupRefs, slug, on)) })}
          />
        ))}
      </Card>
      {managing && <SharedGroupsDialog onClose={() => setManaging(false)} />}
    </Section>
  );
}

export function OptionsTab(props: TabProps) {
  const t = useT("tessaron.catalog");
  const { optionGroups } = useEditor().document;
  const { brand, form, patch } = props;
  return (
    <>
      <SharedGroups {...props} />
      <Section
        title={t("section_extras")}
        description={optionGroups?.length ? t("own_groups_hint") : undefined}
      >
        <GroupsEditor
          groups={form.item.modifications ?? []}
          ownUnit={itemStockUnitId(brand, form.item.id)}
          onChange={(groups) => patch({ modifications: unlessEmpty(groups) })}
        />
      </Section>
    </>
  );
}
