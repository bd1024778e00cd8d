import { LogOut as LogOutIcon } from "lucide-react";
import { useT } from "@/i18n";
import { useLogOut } from "@/parts/log-out";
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
