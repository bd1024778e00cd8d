import { LogOut as LogOutIcon } from "lucide-react";
import { useLogOut } from "@/domain/log-out";
import { useT } from "@/i18n";
import { FrameItem } from "@/ui";

export function LogOut() {
  const t = useT("tessaron.shell");
  const { leave, dialog } = useLogOut();
  return (
    <>
      <FrameItem icon={LogOutIcon} label={t("logout")} onClick={leave} />
      {dialog}
    </>
  );
}
