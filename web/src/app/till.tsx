import { RouterProvider } from "react-router/dom";
import { useProfile } from "@/domain/device";
import { useFilled } from "@/domain/offers";
import { useSession } from "@/domain/session";
import { slots } from "@/domain/slots";
import { Slot } from "@/parts/slot";
import { useIsNarrow } from "@/ui";
import { BackgroundServices } from "./background";
import { tillRouter } from "./router";

/** The main window of a master or a terminal. */
export function Till() {
  return (
    <div className="flex h-full flex-col">
      <BackgroundServices runs="device" />
      <Slot of={slots.banners} />
      <div className="relative min-h-0 flex-1">
        <Workplace />
      </div>
      <Slot of={slots.overlays} />
    </div>
  );
}

function Workplace() {
  const signedIn = useSession((session) => session.staff !== undefined);
  const isTerminal = useProfile()?.role === "terminal";
  const narrow = useIsNarrow();
  const hasPhoneView = useFilled(slots.waiterPhone);

  if (!signedIn) return <Slot of={slots.signIn} />;
  if (isTerminal && narrow && hasPhoneView) return <Slot of={slots.waiterPhone} />;
  return <RouterProvider router={tillRouter()} />;
}
