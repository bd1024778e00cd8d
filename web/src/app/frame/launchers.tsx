import { showFailure } from "@/domain/failures";
import { byOrder, declared, type Launcher } from "@/domain/feature";
import { useOffered } from "@/domain/gate";
import { useT } from "@/i18n";
import { openWindow } from "@/native/windows";
import { cn, FrameItem, frameItemClass, Tooltip } from "@/ui";

/**
 * The buttons that open the secondary windows: one spelled out, several as tiles of two to a row, each with its
 * window's name. In a narrow window only their icons show.
 */
export function Launchers() {
  const t = useT();
  const launchers = useOffered(declared("launchers")).sort(byOrder);
  const launch = ({ window, labelKey }: Launcher) => openWindow(window, t(labelKey)).catch(showFailure);

  const [first, second] = launchers;
  if (!first) return null;
  if (!second) return <FrameItem icon={first.icon} label={t(first.labelKey)} onClick={() => launch(first)} />;
  return (
    <div className="grid grid-cols-2 gap-0.5 narrow:grid-cols-1">
      {launchers.map((launcher) => (
        <Tooltip key={launcher.window} content={t(launcher.labelKey)}>
          <button
            type="button"
            className={cn(
              frameItemClass(),
              // Closer in a low window, so that a name on two lines leaves the menu above its room.
              "min-w-0 flex-col justify-center gap-1 px-0.5 py-1.5 low:gap-0.5 low:py-1",
            )}
            onClick={() => launch(launcher)}
          >
            <launcher.icon className="size-5 shrink-0" />
            <span className="line-clamp-2 w-full hyphens-auto break-words text-center text-[0.625rem] leading-tight narrow:sr-only low:leading-[1.1]">
              {t(launcher.labelKey)}
            </span>
          </button>
        </Tooltip>
      ))}
    </div>
  );
}
