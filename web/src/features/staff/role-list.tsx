import { Plus } from "lucide-react";
import { useState } from "react";
import { failureText } from "@/domain/failures";
import { roleLabel, rolesOwnershipQuery, rolesQuery, staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import { commands, type RoleGrants } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { PageLink } from "@/parts/page-link";
import { Badge, Button, ErrorState, List, ListRow, LoadingState, Section } from "@/ui";
import { summaryText } from "./permissions";
import { RoleEditor } from "./role-editor";

function RoleRow({ role, carriers, onPress }: { role: RoleGrants; carriers: number; onPress(): void }) {
  const t = useT("tessaron.roles");
  const label = roleLabel(role.role, role.label);
  return (
    <ListRow
      title={
        <>
          {label}{" "}
          {label !== role.role && (
            <span className="font-normal text-caption text-fg-subtle">{role.role}</span>
          )}
        </>
      }
      description={summaryText(role.grants)}
      trailing={
        <>
          {role.bundle && <Badge className="narrow:hidden">{t(`bundle.${role.bundle}`)}</Badge>}
          <span className="w-20 shrink-0 text-end text-caption text-fg-muted">
            {carriers === 0 ? t("carried_none") : t("carried", { count: carriers })}
          </span>
        </>
      }
      onPress={onPress}
    />
  );
}

export function RoleList() {
  const t = useT("tessaron.roles");
  const { data: roles, error, refetch } = useNative(rolesQuery);
  const ownership = useNative(rolesOwnershipQuery).data;
  const bundles = useNative({ key: ["bundles"], read: commands.getBundles }).data;
  const staff = useNative(staffQuery).data ?? [];
  const [editing, setEditing] = useState<{ role?: RoleGrants }>();

  if (error && !roles) return <ErrorState message={failureText(error)} onRetry={refetch} />;
  if (!roles || !ownership || !bundles) return <LoadingState />;

  const carriersOf = (role: RoleGrants | undefined) => staff.filter((member) => member.role === role?.role);
  return (
    <>
      <Section
        title={t("title")}
        description={ownership.managed ? t("managed") : t("title_hint")}
        actions={
          !ownership.managed && (
            <Button icon={Plus} onClick={() => setEditing({})}>
              {t("add")}
            </Button>
          )
        }
      >
        <List>
          {roles.map((role) => (
            <RoleRow
              key={role.role}
              role={role}
              carriers={carriersOf(role).filter((member) => member.active).length}
              onPress={() => setEditing({ role })}
            />
          ))}
        </List>
      </Section>
      <List>
        <ListRow
          title={t("note_lock")}
          description={t("note_lock_hint")}
          trailing={<PageLink page="lockscreen">{t("note_open")}</PageLink>}
        />
        <ListRow
          title={t("note_approvals")}
          description={t("note_approvals_hint")}
          trailing={
            <PageLink page="orders" highlight={t("note_approvals")}>
              {t("note_open")}
            </PageLink>
          }
        />
      </List>
      {editing && (
        <RoleEditor
          role={editing.role}
          roles={roles}
          bundles={bundles}
          ownership={ownership}
          carriers={carriersOf(editing.role)}
          onClose={() => setEditing(undefined)}
        />
      )}
    </>
  );
}
