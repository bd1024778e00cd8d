import { Maximize2, Mic, Speaker, VideoOff } from "lucide-react";
import { useState } from "react";
import { resolutionLabel } from "@/domain/cameras/grid";
import { usePicture } from "@/domain/cameras/picture";
import { type CameraEntry, cameraName } from "@/domain/cameras/settings";
import { useT } from "@/i18n";
import type { CameraMarks } from "@/services/cameras/use-online";
import { cn, Spinner } from "@/ui";

export interface TileProps {
  camera: CameraEntry;
  intervalMs: number;
  /** Known to be offline: not polled. */
  offline: boolean;
  /** The microphone and speaker the camera has, as its provider lists them. */
  marks?: CameraMarks;
  overlay: boolean;
  showName: boolean;
  onAspect(cameraId: string, aspect: number): void;
  onOpen?(camera: CameraEntry): void;
}

/** One camera of a grid: its latest picture, or why there is none. */
export function CameraTile({
  camera,
  intervalMs,
  offline,
  marks,
  overlay,
  showName,
  onAspect,
  onOpen,
}: TileProps) {
  const t = useT("tessaron.cameras");
  const shot = usePicture(camera.id, intervalMs, offline);
  const [size, setSize] = useState<{ width: number; height: number }>();
  const name = cameraName(camera);
  return (
    <figure
      data-camera={camera.id}
      className="relative flex h-full w-full flex-col overflow-hidden rounded-xl border bg-fg/90 text-white shadow-card dark:bg-black"
    >
      <div className="relative grid min-h-0 flex-1 place-items-center">
        {offline ? (
          <div className="flex flex-col items-center gap-1 p-4 text-center">
            <VideoOff className="size-8 opacity-70" />
            <span className="font-bold">{t("offline")}</span>
            <span className="text-caption opacity-75">{t("offline_detail")}</span>
          </div>
        ) : shot.picture ? (
          <>
            <img
              src={shot.picture}
              alt={name}
              className={cn("absolute inset-0 size-full object-contain", shot.stale && "opacity-40")}
              onLoad={(event) => {
                const { naturalWidth: width, naturalHeight: height } = event.currentTarget;
                if (width > 0 && height > 0) {
                  setSize({ width, height });
                  onAspect(camera.id, width / height);
                }
              }}
            />
            {shot.stale && shot.ageMs !== undefined && (
              <span className="absolute inset-x-0 bottom-0 bg-black/60 px-3 py-1 text-caption">
                {t("no_new_picture", { seconds: Math.floor(shot.ageMs / 1000) })}
              </span>
            )}
          </>
        ) : (
          <span className="flex items-center gap-2 p-4 text-center text-caption opacity-80">
            {!shot.error && <Spinner />}
            {shot.error ?? t("waiting_first_picture")}
          </span>
        )}
        {overlay && !offline && (size || marks?.mic || marks?.speaker) && (
          <span className="absolute end-2 top-2 flex items-center gap-1.5 rounded-md bg-black/60 px-1.5 py-0.5 font-bold text-xs tabular-nums">
            {size && resolutionLabel(size.width, size.height)}
            {marks?.mic && <Mic role="img" aria-label={t("mic")} className="size-3.5" />}
            {marks?.speaker && <Speaker role="img" aria-label={t("speaker")} className="size-3.5" />}
          </span>
        )}
      </div>
      {(showName || onOpen) && (
        <figcaption className="flex h-11 shrink-0 items-center gap-2 bg-black/70 ps-3 pe-1">
          {showName && <span className="min-w-0 flex-1 truncate font-semibold">{name}</span>}
          {onOpen && (
            <button
              type="button"
              aria-label={t("view_full_screen", { name })}
              title={t("view_full_screen", { name })}
              className="ms-auto grid size-11 place-items-center rounded-lg hover:bg-white/15"
              onClick={() => onOpen(camera)}
            >
              <Maximize2 className="size-5" />
            </button>
          )}
        </figcaption>
      )}
    </figure>
  );
}
