// The master asking devices that run an older build to update.

import { Download } from "lucide-react";
import { useState } from "react";
import { showFailure } from "@/domain/failures";
import { useSignedInStaff } from "@/domain/session";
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
  const [isAsking, setAsking] = useState(false);

  async function ask() {
    setAsking(true);
    await unwrap(commands.requestDeviceUpdate({ deviceId, actorStaffId })).then(
      () => toast.success(asked),
      showFailure,
    );
    setAsking(false);
  }
  return (
    <Button variant="outline" size={size} icon={Download} busy={isAsking} onClick={() => void ask()}>
      {label}
    </Button>
  );
}
