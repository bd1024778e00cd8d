import { useState } from "react";
import { adoptProfile } from "@/domain/device";
import { useFilled } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { isMobileHost, isPhoneScreen } from "@/native/host";
import { useNative } from "@/native/query";
import { Slot } from "@/parts/slot";
import { LoadingState } from "@/ui";
import { Welcome } from "./welcome";

/** A device that is not set up starts a venue or joins one. A mobile host can only join. */
export function Setup() {
  const mobile = useNative({ key: ["mobileHost"], read: isMobileHost }).data;
  const canJoin = useFilled(slots.joinFlow);
  const [joining, setJoining] = useState(false);

  if (mobile === undefined) return <LoadingState brand />;
  if (!mobile && !joining) return <Welcome onJoin={canJoin ? () => setJoining(true) : undefined} />;
  return (
    <Slot
      of={slots.joinFlow}
      phone={mobile && isPhoneScreen()}
      onDone={adoptProfile}
      onCancel={mobile ? undefined : () => setJoining(false)}
    />
  );
}
