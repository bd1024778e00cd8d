import { useCan } from "@/domain/session";
import { usePageTab } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { Slot } from "@/parts/slot";
import { Tabs } from "@/ui";
import { STAFF_FIELDS } from "./fields";
import { RoleList } from "./role-list";
import { Roster } from "./roster";

export function StaffPage() {
  const t = useT("tessaron.staff_page");
  const { tabs, tab, setTab } = usePageTab(STAFF_FIELDS);
  const editsRoles = useCan("roles.write");
  const people = (
    <>
      <Roster />
      <Slot of={slots.staffSections} />
    </>
  );
  if (!editsRoles) return people;

  return (
    <Tabs tabs={tabs.map((value) => ({ value, label: t(`tab_${value}`) }))} value={tab} onChange={setTab}>
      {tab === "people" ? people : <RoleList />}
    </Tabs>
  );
}
