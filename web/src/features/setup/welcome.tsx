import { ChevronRight, type LucideIcon, Network, Store, WifiOff } from "lucide-react";
import { useState } from "react";
import { adoptProfile } from "@/domain/device";
import { failureText, rejectionOf } from "@/domain/failures";
import { openFirstRun } from "@/domain/first-run";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { IconBadge, Mark, Spinner, skin, Tile, toast } from "@/ui";

export function Welcome({ onJoin }: { onJoin: (() => void) | undefined }) {
  const t = useT("tessaron.setup");
  const [creating, setCreating] = useState(false);

  async function createMaster() {
    setCreating(true);
    try {
      const profile = await unwrap(commands.setupMaster());
      openFirstRun();
      adoptProfile(profile);
    } catch (error) {
      toast.error(rejectionOf(error) ? t("setup_failed") : failureText(error, t("setup_failed")));
      setCreating(false);
    }
  }

  return (
    <main className="flex h-full overflow-y-auto p-6 narrow:p-4">
      <div className="m-auto flex w-full max-w-xl flex-col items-center gap-2 text-center">
        <Mark className="mb-4 size-20" />
        <h1 className="text-balance font-bold text-display">{t("welcome", { product: skin.productName })}</h1>
        <p className="text-balance text-body-lg text-fg-muted">{t("welcome_hint")}</p>

        <div className="my-6 flex w-full flex-col gap-3">
          <Choice
            icon={Store}
            name="create_master"
            busy={creating}
            disabled={creating}
            onChoose={createMaster}
          />
          {onJoin && <Choice icon={Network} name="join_venue" disabled={creating} onChoose={onJoin} />}
        </div>

        <p className="flex items-center gap-2 text-start text-caption text-fg-muted">
          <WifiOff />
          {t("works_offline")}
        </p>
      </div>
    </main>
  );
}

interface ChoiceProps {
  icon: LucideIcon;
  /** Names its title and, with `_hint`, its explanation. */
  name: string;
  busy?: boolean;
  disabled: boolean;
  onChoose: () => void;
}

function Choice({ icon, name, busy, disabled, onChoose }: ChoiceProps) {
  const t = useT("tessaron.setup");
  return (
    <Tile className="items-center gap-4 p-5 narrow:p-4" disabled={disabled} onClick={onChoose}>
      <IconBadge icon={icon} className="size-14 rounded-xl text-title narrow:hidden" />
      <span className="flex flex-1 flex-col gap-0.5">
        <span className="font-bold text-body-lg">{t(name)}</span>
        <span className="text-caption text-fg-muted">{t(`${name}_hint`)}</span>
      </span>
      {busy ? <Spinner /> : <ChevronRight className="text-fg-muted" />}
    </Tile>
  );
}
