import type { ReactNode } from "react";
import { useDates, useNow } from "@/domain/dates";
import { usePicture } from "@/domain/pictures";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useLanguage } from "@/i18n";
import { cn, Mark, skin } from "@/ui";
import { security } from "./security-settings";

/** The venue's picture, or the mark, under its name and the time. It sizes itself by its own box. */
function Backdrop({ className, children }: { className?: string; children?: ReactNode }) {
  const picture = usePicture(useSetting(security.coverImage), "full");
  const venueName = useSetting(venue.name);
  const language = useLanguage();
  const dates = useDates();
  const now = useNow();

  return (
    <span
      className={cn(
        "relative isolate flex flex-col gap-4 overflow-hidden p-8 text-start text-white",
        className,
      )}
      style={{ backgroundColor: skin.colors["brand-background"] }}
    >
      {picture && <img src={picture} alt="" className="absolute inset-0 -z-1 size-full object-cover" />}
      <span
        className={cn(
          "absolute inset-0 -z-1 bg-linear-to-b",
          picture ? "from-black/45 via-transparent to-black/70" : "to-black/35",
        )}
      />
      <span className="truncate font-bold text-body-lg">{venueName || skin.productName}</span>
      <span data-part="mark" className="grid min-h-0 flex-1 place-items-center">
        {!picture && <Mark className="size-36" />}
      </span>
      <span className="flex flex-wrap items-end justify-between gap-4">
        <span>
          <span data-part="clock" className="block font-light text-6xl tracking-tight">
            {dates.time(now)}
          </span>
          <span className="block text-white/75">
            {dates.calendarDateWithWeekday(dates.wallClock(new Date(now)).date, language)}
          </span>
        </span>
        {children}
      </span>
    </span>
  );
}

/** The backdrop over the whole screen, as one button: the start screen and the screensaver. */
export function Cover({ prompt, onPress }: { prompt: string; onPress?: () => void }) {
  return (
    <button type="button" className="block size-full outline-none" onClick={onPress}>
      <Backdrop className="size-full">
        <span className="rounded-pill bg-white/15 px-5 py-2.5 font-semibold">{prompt}</span>
      </Backdrop>
    </button>
  );
}

/** The backdrop beside the roster or a PIN pad; on a narrow screen it shrinks to a band above them. */
export function Doorway({ children }: { children: ReactNode }) {
  return (
    <div className="flex size-full min-h-0 flex-1 bg-app-bg text-fg narrow:flex-col">
      <Backdrop
        className={cn(
          "w-[38%] shrink-0 dark:border-e narrow:w-full narrow:flex-row narrow:items-center narrow:justify-between narrow:px-4 narrow:py-2",
          "narrow:**:data-[part=clock]:font-bold narrow:**:data-[part=clock]:text-title narrow:*:data-[part=mark]:hidden narrow:text-end narrow:text-caption",
        )}
      />
      <div className="flex min-h-0 min-w-0 flex-1 overflow-y-auto p-6 narrow:p-4">{children}</div>
    </div>
  );
}
