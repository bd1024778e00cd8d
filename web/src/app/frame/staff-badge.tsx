import { usePicture } from "@/domain/pictures";
import { useSignedInStaff } from "@/domain/session";
import { useRoleLabel } from "@/domain/staff";
import { Avatar, typed } from "@/ui";

export function StaffBadge() {
  const staff = useSignedInStaff();
  const picture = usePicture(staff?.avatarUrl);
  const roleLabel = useRoleLabel();
  if (!staff) return null;
  return (
    <div className="flex items-center gap-2.5 rounded-lg bg-fg/5 p-2 narrow:justify-center narrow:bg-transparent narrow:px-0">
      <Avatar size="sm" name={staff.name} src={picture} />
      <div className="min-w-0 leading-tight narrow:sr-only">
        <p className="truncate font-bold text-caption">{typed(staff.name)}</p>
        <p className="truncate text-fg-muted text-xs">{roleLabel(staff.role)}</p>
      </div>
    </div>
  );
}
