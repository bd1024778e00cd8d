// The master asking devices that run an older build to update.

import { Download } from "lucide-react";
import { useSignedInStaff } from "@/domain/session";
import { useAttempt } from "@/domain/use-attempt";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { Button, toast } from "@/ui";

/** Asks the device of `deviceId`, or every connected one without it; `asked` is what the toast then says. */
export function UpdateRequestButton({
  deviceId,
  label,
  asked,
  size,
}: {
  deviceId?: string;
  label: string;
  asked: string;
  size?: "sm";
}) {
  const actorStaffId = useSignedInStaff()?.id ?? "";
  const { busy, attempt } = useAttempt();

  const ask = () =>
    attempt(async () => {
      await unwrap(commands.requestDeviceUpdate({ deviceId, actorStaffId }));
      toast.success(asked);
    });
  return (
    <Button variant="outline" size={size} icon={Download} busy={busy} onClick={() => void ask()}>
      {label}
    </Button>
  );
}
