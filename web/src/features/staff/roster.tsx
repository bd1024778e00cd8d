import { Cloud, Plus, Star } from "lucide-react";
import { useState } from "react";
import { useNow } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { usePicture } from "@/domain/pictures";
import { staffQuery, useRoleLabel } from "@/domain/staff";
import { useT } from "@/i18n";
import type { StaffView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import {
  Avatar,
  Badge,
  Button,
  Checkbox,
  type Column,
  DataTable,
  ErrorState,
  LoadingState,
  SearchField,
  typed,
} from "@/ui";
import { AddMemberDialog } from "./add-member-dialog";
import { lastActiveText, useRoleOptions } from "./member";
import { MemberDialog } from "./member-dialog";

function Person({ member }: { member: StaffView }) {
  const t = useT("tessaron.staff_page");
  return (
    <span className="flex items-center gap-3 font-semibold">
      <Avatar name={member.name} src={usePicture(member.avatarUrl)} />
      {typed(member.name)}
      {member.source === "sync" && <Cloud role="img" aria-label={t("synced")} className="text-fg-subtle" />}
      {!member.active && <Badge>{t("deactivated")}</Badge>}
    </span>
  );
}

function Role({ role }: { role: string }) {
  const t = useT("tessaron.staff_page");
  const label = useRoleLabel()(role);
  const managesRoles = useRoleOptions().some(
    ({ value, grants }) => value === role && grants.includes("roles.write"),
  );
  return (
    <span className="flex items-center gap-1.5">
      {label}
      {managesRoles && <Star role="img" aria-label={t("manages_roles")} className="text-primary-fg" />}
    </span>
  );
}

export function Roster() {
  const t = useT("tessaron.staff_page");
  const { data: staff, error, refetch } = useNative(staffQuery);
  const now = useNow(30_000);
  const [query, setQuery] = useState("");
  const [withDeactivated, setWithDeactivated] = useState(false);
  const [adding, setAdding] = useState(false);
  const [openId, setOpenId] = useState<string>();
  if (!staff) return error ? <ErrorState message={failureText(error)} onRetry={refetch} /> : <LoadingState />;

  const wanted = query.trim().toLowerCase();
  const shown = staff.filter(
    ({ name, role, active }) =>
      (active || withDeactivated) && [name, role].some((text) => text.toLowerCase().includes(wanted)),
  );
  const opened = staff.find(({ id }) => id === openId);
  const columns: Column<StaffView>[] = [
    { id: "person", header: t("col_person"), cell: (member) => <Person member={member} /> },
    { id: "role", header: t("role"), cell: ({ role }) => <Role role={role} /> },
    {
      id: "pin",
      header: t("col_pin"),
      className: "narrow:hidden",
      cell: ({ hasPin }) => (
        <Badge tone={hasPin ? "ok" : "warn"}>{hasPin ? t("pin_set") : t("pin_none")}</Badge>
      ),
    },
    {
      id: "active",
      header: t("last_active"),
      className: "text-fg-muted narrow:hidden",
      cell: (member) => lastActiveText(member, now),
    },
  ];

  return (
    <>
      <div className="flex flex-wrap items-center gap-x-4 gap-y-2">
        <SearchField className="w-60" value={query} onChange={setQuery} />
        <Checkbox
          className="me-auto"
          label={t("show_deactivated")}
          checked={withDeactivated}
          onChange={setWithDeactivated}
        />
        <Button icon={Plus} onClick={() => setAdding(true)}>
          {t("add")}
        </Button>
      </div>
      <DataTable
        columns={columns}
        rows={shown}
        rowKey={({ id }) => id}
        empty={t("no_matches")}
        onRowPress={({ id }) => setOpenId(id)}
      />
      {adding && <AddMemberDialog onClose={() => setAdding(false)} />}
      {opened && <MemberDialog member={opened} onClose={() => setOpenId(undefined)} />}
    </>
  );
}
