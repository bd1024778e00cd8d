import { usePicture } from "@/domain/pictures";
import { useRoleLabel } from "@/domain/staff";
import { useT } from "@/i18n";
import type { StaffView } from "@/native/bindings.gen";
import { Avatar, Tile, typed } from "@/ui";

export type Person = Pick<StaffView, "id" | "name" | "role"> & Partial<Pick<StaffView, "avatarUrl">>;

export function PersonAvatar({ person, size }: { person: Person; size: "md" | "lg" }) {
  return <Avatar name={person.name} src={usePicture(person.avatarUrl)} size={size} />;
}

export function Roster<Member extends Person>({
  members,
  onPick,
}: {
  members: Member[];
  onPick?: (member: Member) => void;
}) {
  const t = useT("tessaron.login");
  const roleLabel = useRoleLabel();
  return (
    <div className="m-auto flex w-full max-w-2xl flex-col gap-7">
      <h1 className="text-center font-bold text-display">{t("who_is_working")}</h1>
      <div className="flex flex-wrap justify-center gap-3">
        {members.map((member) => (
          <Tile
            key={member.id}
            className="w-36 flex-col items-center gap-0 px-2 py-5 text-center"
            onClick={() => onPick?.(member)}
          >
            <PersonAvatar person={member} size="lg" />
            <span className="mt-3 line-clamp-2 font-bold wrap-anywhere">{typed(member.name)}</span>
            <span className="max-w-full truncate text-caption text-fg-muted">{roleLabel(member.role)}</span>
          </Tile>
        ))}
      </div>
    </div>
  );
}
