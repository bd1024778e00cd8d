import { showFailure } from "@/domain/failures";
import { byOrder, declared, type Launcher } from "@/domain/feature";
import { useOffered } from "@/domain/gate";
import { useT } from "@/i18n";
import { openWindow } from "@/native/windows";
import { cn, FrameItem, frameItemClass, Tooltip } from "@/ui";

/** The buttons that open the secondary windows: one spelled out, several as a row of tiles. */
export function Launchers() {
  const t = useT();
  const launchers = useOffered(declared("launchers")).sort(byOrder);
  const launch = ({ window, labelKey }: Launcher) => openWindow(window, t(labelKey)).catch(showFailure);

  const [first, second] = launchers;
  if (!first) return null;
  if (!second) return <FrameItem icon={first.icon} label={t(first.labelKey)} onClick={() => launch(first)} />;
  return (
    <div className="flex gap-0.5 narrow:flex-col">
      {launchers.map((launcher) => (
        <Tooltip key={launcher.window} content={t(launcher.labelKey)}>
          <button
            type="button"
            aria-label={t(launcher.labelKey)}
            className={cn(frameItemClass(), "flex-1 flex-col justify-center gap-1 px-0 py-1.5")}
            onClick={() => launch(launcher)}
          >
            <launcher.icon />
            <span className="rounded-sm border border-border-strong px-1 font-bold text-[0.625rem]">
              {launcher.code}
            </span>
          </button>
        </Tooltip>
      ))}
    </div>
  );
}
