// What covers the window of a device that stopped at an event of its master's newer version, until it has it.

import { CircleArrowUp } from "lucide-react";
import { useEffect } from "react";
import { useProfile } from "@/domain/device";
import { useMasterInfo } from "@/domain/master";
import { useUpdatePossible } from "@/domain/update/possible";
import { checkForUpdate, installUpdate, type UpdatePhase, useUpdateState } from "@/domain/update/state";
import { useT } from "@/i18n";
import { Button, EmptyState, skin } from "@/ui";
import { WindowCover } from "./window-cover";

/**
 * The device looks for the update by itself and installs it once nothing is open on it. Its window is covered
 * meanwhile, since it would show what is no longer so, and an order left open is no reason to wait: one tap
 * installs it.
 */
export function BehindMasterBlocker() {
  const t = useT("tessaron.lan");
  const isTill = useProfile()?.role === "terminal";
  const version = useMasterInfo()?.version;
  const { state } = useUpdateState();
  const canUpdateItself = useUpdatePossible();
  // The master's ask comes once, when the device stops, and a window that opens later has missed it; nor need
  // this device look by itself every day. Whatever the case, the window that says it is looking does look.
  const hasLooked = state.phase !== "idle";
  useEffect(() => {
    if (canUpdateItself && !hasLooked) void checkForUpdate();
  }, [canUpdateItself, hasLooked]);
  return (
    <WindowCover>
      <EmptyState
        icon={CircleArrowUp}
        tone="warn"
        title={t(isTill ? "behind_master_title_till" : "behind_master_title")}
        description={t(version ? "behind_master_body" : "behind_master_body_unknown", {
          productName: skin.productName,
          version,
        })}
        action={canUpdateItself === false ? <NoUpdateOfItsOwn /> : <UpdateStep state={state} />}
      />
    </WindowCover>
  );
}

/** A build made without a maker's key waits for the package that an administrator installs. */
function NoUpdateOfItsOwn() {
  const t = useT("update");
  return (
    <div className="flex max-w-md flex-col items-center gap-1 text-balance text-caption text-fg-muted">
      <p className="font-semibold">{t("no_key")}</p>
      <p>{t("no_key_hint")}</p>
    </div>
  );
}

function UpdateStep({ state }: { state: UpdatePhase }) {
  const t = useT("tessaron.lan");
  switch (state.phase) {
    case "available":
      return (
        <Button onClick={() => void installUpdate()}>
          {t("behind_master_install", { version: state.version })}
        </Button>
      );
    case "idle":
    case "checking":
      return <p role="status">{t("behind_master_checking")}</p>;
    case "downloading":
    case "installing":
    case "installed":
      return <p role="status">{t("behind_master_installing")}</p>;
    default:
      return (
        <div className="flex max-w-md flex-col items-center gap-3">
          <p className="text-balance text-caption text-fg-muted">
            {t(state.phase === "failed" ? "behind_master_failed" : "behind_master_not_found")}
          </p>
          <Button variant="outline" onClick={() => void checkForUpdate()}>
            {t("behind_master_look_again")}
          </Button>
        </div>
      );
  }
}
