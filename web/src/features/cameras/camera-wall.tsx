import { Camera, VideoOff } from "lucide-react";
import { useEffect, useState } from "react";
import { applySelection, loadSelection } from "@/domain/cameras/selection";
import { useCameraSettings } from "@/domain/cameras/settings";
import { pageHoldMs, type WallOptions, wallPages } from "@/domain/cameras/wall";
import { useT } from "@/i18n";
import { useCameraMarks, useOnlineStates } from "@/services/cameras/use-online";
import { cn, EmptyState } from "@/ui";
import { CameraGrid } from "./camera-grid";

/** The venue's cameras on a monitor, turned over a page at a time when there are more than a page holds. */
export function CameraWall({ options }: { options: WallOptions }) {
  const t = useT("tessaron.cameras");
  const display = useT("tessaron.display");
  const settings = useCameraSettings();
  const [selection] = useState(loadSelection);
  const online = useOnlineStates(settings.enabled && settings.providers.length > 0);
  const marks = useCameraMarks(settings.enabled && settings.providers.length > 0);
  const shown = applySelection(settings.registry, selection);
  const pages = wallPages(shown, options);
  const [page, setPage] = useState(0);
  const count = pages.length;
  const holdMs = pageHoldMs(options.rotateSeconds);

  useEffect(() => {
    if (count < 2) return;
    const timer = setInterval(() => setPage((at) => (at + 1) % count), holdMs);
    return () => clearInterval(timer);
  }, [count, holdMs]);

  if (!settings.enabled) return <EmptyState icon={VideoOff} title={display("cameras_module_off")} />;
  if (settings.registry.length === 0) return <EmptyState icon={Camera} title={t("empty")} />;
  if (shown.length === 0) return <EmptyState icon={Camera} title={t("selectionEmpty")} />;
  const at = page % count;
  return (
    <div className="flex h-full flex-col gap-3 bg-app-bg p-4" data-page={at + 1} data-pages={count}>
      <CameraGrid
        key={at}
        cameras={pages[at] ?? []}
        online={online}
        marks={marks}
        overlay={options.overlay}
        showNames={options.showNames}
      />
      {count > 1 && (
        <div
          className="flex shrink-0 justify-center gap-2"
          role="img"
          aria-label={t("page_of", { page: at + 1, pages: count })}
        >
          {pages.map((_, index) => (
            <span
              // biome-ignore lint/suspicious/noArrayIndexKey: a page is its place in the turn
              key={index}
              className={cn("size-2.5 rounded-full bg-fg/25", index === at && "bg-primary")}
            />
          ))}
        </div>
      )}
    </div>
  );
}
