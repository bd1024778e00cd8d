import { Wifi, WifiOff } from "lucide-react";
import { useLinkStatus } from "@/domain/device";
import { useT } from "@/i18n";
import { FrameItem } from "@/ui";
import { openConnectionDialog } from "./connection-dialog";

export function ConnectionButton() {
  const t = useT("tessaron.connection");
  const live = useLinkStatus() === "live";
  return <FrameItem icon={live ? Wifi : WifiOff} label={t("title")} onClick={openConnectionDialog} />;
}
