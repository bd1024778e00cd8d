import { CircleArrowUp, type LucideIcon, ShieldAlert, Unplug } from "lucide-react";
import { useEffect } from "react";
import { useLinkStatus, useProfile } from "@/domain/device";
import { services } from "@/domain/services";
import { useT } from "@/i18n";
import { resetDevice } from "@/native/lifecycle";
import { logger } from "@/native/log";
import { DeviceResetButton } from "@/parts/device-reset";
import { Band, Button, EmptyState, skin } from "@/ui";
import { BehindMasterBlocker } from "./behind-master";
import { WindowCover } from "./window-cover";

/** Says what is wrong with the link to the master. What no waiting can mend covers the window. */
export function ConnectionBanner() {
  const t = useT("tessaron.lan");
  const status = useLinkStatus();
  // A guest at a kiosk is sent to the counter while the link is down, and a customer display says it in its own
  // notice; the bands are for staff.
  const role = useProfile()?.role;
  const guestFacing = role === "kiosk" || role === "display";
  useEffect(() => {
    if (status === "revoked") resetDevice().catch((error) => logger.error("revoked device not reset", error));
  }, [status]);

  // A master that is gone has to be dealt with before anyone can be expected to sign in.
  const openConnection = services.openConnection.get();
  const action = openConnection && { label: t("connection"), run: openConnection };

  switch (status) {
    case "live":
    case "unconfigured":
      return null;
    case "revoked":
      return <Blocker icon={Unplug} name={status} offersReset />;
    case "identity_mismatch":
      return <Blocker icon={ShieldAlert} name={status} offersReset />;
    case "version_unsupported":
      return <Blocker icon={CircleArrowUp} name={status} />;
    case "behind_master":
      return <BehindMasterBlocker />;
    case "stale":
      if (guestFacing) return null;
      return (
        <Band tone="danger" action={action}>
          {t("stale")}
        </Band>
      );
    default:
      if (guestFacing) return null;
      return (
        <Band tone="warn" action={action}>
          {t("connecting")}
        </Band>
      );
  }
}

function Blocker({ icon, name, offersReset }: { icon: LucideIcon; name: string; offersReset?: boolean }) {
  const t = useT("tessaron.lan");
  return (
    <WindowCover>
      <EmptyState
        icon={icon}
        tone="danger"
        title={t(`${name}_title`)}
        description={t(`${name}_body`, { productName: skin.productName })}
        action={
          offersReset && (
            <div className="flex max-w-md flex-col items-center gap-3">
              <p className="text-balance text-caption text-fg-muted">{t(`${name}_hint`)}</p>
              <div className="flex flex-wrap justify-center gap-2">
                {name === "identity_mismatch" && (
                  <Button variant="outline" onClick={services.openConnection.get()}>
                    {t("connection")}
                  </Button>
                )}
                <DeviceResetButton />
              </div>
            </div>
          )
        }
      />
    </WindowCover>
  );
}
