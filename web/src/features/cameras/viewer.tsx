import { Radio, RotateCcw, X, ZoomIn, ZoomOut } from "lucide-react";
import { type PointerEvent, useRef, useState } from "react";
import { resolutionLabel } from "@/domain/cameras/grid";
import { usePicture } from "@/domain/cameras/picture";
import { cameraName } from "@/domain/cameras/settings";
import type { SlotProps } from "@/domain/offers";
import type { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { Button, cn, Dialog, DialogLayer, DialogTitle, IconButton, Spinner } from "@/ui";
import { liveFailedBefore, useLive } from "./live";
import { clampPan, clampZoom, type Pan, visiblePart, wheelZoom, ZOOM_STEP } from "./zoom";

/** One camera full screen: live video when it can, pictures about once a second otherwise. */
export function CameraViewer({
  camera,
  online,
  overlay,
  preferLive,
  onClose,
}: SlotProps<typeof slots.cameraViewer>) {
  const t = useT("tessaron.cameras");
  const common = useT("common");
  const offline = online === false;
  const [wanted, setWanted] = useState(() => preferLive && !liveFailedBefore());
  const [attempt, setAttempt] = useState(0);
  const video = useRef<HTMLVideoElement>(null);
  const live = useLive(camera, video, { wanted, offline, attempt });
  const playing = live.phase === "live";
  const shot = usePicture(camera.id, 1000, offline || playing);
  const view = useZoom();
  const [videoSize, setVideoSize] = useState<{ width: number; height: number }>();
  const name = cameraName(camera);

  const status = playing
    ? t(live.via === "mse" ? "live_video_mse" : "live_video")
    : shot.picture && !shot.stale && shot.ageMs !== undefined
      ? t("age_seconds", { seconds: Math.floor(shot.ageMs / 1000) })
      : (shot.error ?? t("waiting"));

  const pressLive = () => {
    if (live.phase === "unavailable") {
      setWanted(true);
      setAttempt((count) => count + 1);
    } else setWanted((on) => !on);
  };
  const liveLabel = live.phase === "connecting" ? t("connecting") : playing ? t("live") : t("go_live");

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogLayer
        showCloseButton={false}
        aria-describedby={undefined}
        className="inset-0 gap-0 bg-black p-0 text-white"
      >
        <header className="flex min-h-14 shrink-0 flex-wrap items-center gap-2 bg-black/80 px-3 py-1.5">
          <div className="min-w-0 flex-1">
            <DialogTitle className="truncate font-bold text-body-lg">{name}</DialogTitle>
            <p className="truncate text-caption text-white/70" aria-live="polite">
              {status}
            </p>
          </div>
          {!offline && (
            <Button
              variant={playing ? "destructive" : "outline"}
              className={cn(!playing && "border-white/30 bg-white/10 text-white hover:bg-white/20")}
              icon={live.phase === "connecting" ? undefined : Radio}
              aria-label={
                playing || (wanted && live.phase === "connecting") ? t("stop_live") : t("start_live")
              }
              onClick={pressLive}
            >
              {live.phase === "connecting" && <Spinner />}
              {liveLabel}
            </Button>
          )}
          <div className="flex items-center gap-1">
            <IconButton
              icon={ZoomOut}
              label={t("zoom_out")}
              className="text-white hover:bg-white/15"
              disabled={view.zoom <= 1}
              onClick={() => view.zoomTo(view.zoom - ZOOM_STEP)}
            />
            <span className="w-12 text-center font-semibold tabular-nums">{view.zoom.toFixed(1)}×</span>
            <IconButton
              icon={ZoomIn}
              label={t("zoom_in")}
              className="text-white hover:bg-white/15"
              disabled={view.zoom >= 6}
              onClick={() => view.zoomTo(view.zoom + ZOOM_STEP)}
            />
            <IconButton
              icon={RotateCcw}
              label={t("zoom_reset")}
              className="text-white hover:bg-white/15"
              disabled={view.zoom === 1}
              onClick={() => view.zoomTo(1)}
            />
            <IconButton
              icon={X}
              label={common("close")}
              className="text-white hover:bg-white/15"
              onClick={onClose}
            />
          </div>
        </header>
        {/* biome-ignore lint/a11y/noStaticElementInteractions: the gestures only repeat the zoom buttons above */}
        <div
          ref={view.area}
          className="relative min-h-0 flex-1 touch-none select-none overflow-hidden"
          onDoubleClick={view.doubleClick}
          onWheel={(event) => view.zoomTo(wheelZoom(view.zoom, event.deltaY))}
          onPointerDown={view.pointerDown}
          onPointerMove={view.pointerMove}
          onPointerUp={view.pointerUp}
          onPointerCancel={view.pointerUp}
        >
          <div className="absolute inset-0 grid place-items-center" style={{ transform: view.transform }}>
            <video
              ref={video}
              muted
              playsInline
              autoPlay
              data-live={playing || undefined}
              className={cn("absolute inset-0 size-full object-contain", !playing && "invisible")}
              onLoadedMetadata={(event) =>
                setVideoSize({
                  width: event.currentTarget.videoWidth,
                  height: event.currentTarget.videoHeight,
                })
              }
            />
            {!playing &&
              (offline ? (
                <div className="flex flex-col items-center gap-1 text-center">
                  <span className="font-bold text-title">{t("offline")}</span>
                  <span className="text-white/70">{t("offline_detail")}</span>
                </div>
              ) : shot.picture ? (
                <img
                  src={shot.picture}
                  alt={name}
                  draggable={false}
                  className={cn("absolute inset-0 size-full object-contain", shot.stale && "opacity-40")}
                />
              ) : (
                <span className="flex items-center gap-2 text-white/80">
                  {!shot.error && <Spinner />}
                  {shot.error ?? t("waiting_first_picture")}
                </span>
              ))}
          </div>
          {playing && overlay && (
            <span className="absolute end-3 top-3 flex items-center gap-1.5 rounded-md bg-black/60 px-2 py-1 font-bold text-xs">
              {videoSize && videoSize.width > 0 && resolutionLabel(videoSize.width, videoSize.height, false)}
              <span className="rounded bg-status-danger px-1.5 text-white">LIVE</span>
            </span>
          )}
          {view.zoom > 1 && <ZoomMap pan={view.pan} size={view.size} zoom={view.zoom} />}
        </div>
        {wanted && live.phase === "unavailable" && (
          <p role="status" className="shrink-0 bg-black/80 px-4 py-2 text-caption text-white/85">
            {t(shot.picture ? "live_failed_pictures_second" : "live_failed_pictures")} {live.error}
          </p>
        )}
      </DialogLayer>
    </Dialog>
  );
}

function ZoomMap({ pan, size, zoom }: { pan: Pan; size: { width: number; height: number }; zoom: number }) {
  const part = visiblePart(pan, size, zoom);
  return (
    <div className="pointer-events-none absolute start-3 bottom-3 h-[68px] w-[120px] rounded border border-white/50 bg-black/50">
      <div
        className="absolute border-2 border-white"
        style={{
          left: `${part.left * 100}%`,
          top: `${part.top * 100}%`,
          width: `${part.side * 100}%`,
          height: `${part.side * 100}%`,
        }}
      />
    </div>
  );
}

/** Zoom by buttons, the wheel, a double click and a pinch; pan by dragging while zoomed. */
function useZoom() {
  const area = useRef<HTMLDivElement>(null);
  const [zoom, setZoom] = useState(1);
  const [pan, setPan] = useState<Pan>({ x: 0, y: 0 });
  const pointers = useRef(new Map<number, { x: number; y: number }>());
  const pinch = useRef<{ distance: number; zoom: number } | undefined>(undefined);
  const drag = useRef<{ x: number; y: number; pan: Pan } | undefined>(undefined);
  const size = () => {
    const box = area.current?.getBoundingClientRect();
    return { width: box?.width ?? 0, height: box?.height ?? 0 };
  };
  const zoomTo = (next: number) => {
    const zoomed = clampZoom(next);
    setZoom(zoomed);
    setPan((last) => clampPan(last, size(), zoomed));
  };
  const distance = () => {
    const [first, second] = [...pointers.current.values()];
    return first && second ? Math.hypot(first.x - second.x, first.y - second.y) : 0;
  };
  return {
    area,
    zoom,
    pan,
    size: size(),
    transform: `translate(${pan.x}px, ${pan.y}px) scale(${zoom})`,
    zoomTo,
    doubleClick: () => zoomTo(zoom > 1 ? 1 : 2),
    pointerDown(event: PointerEvent) {
      pointers.current.set(event.pointerId, { x: event.clientX, y: event.clientY });
      event.currentTarget.setPointerCapture?.(event.pointerId);
      if (pointers.current.size === 2) pinch.current = { distance: distance(), zoom };
      else drag.current = { x: event.clientX, y: event.clientY, pan };
    },
    pointerMove(event: PointerEvent) {
      if (!pointers.current.has(event.pointerId)) return;
      pointers.current.set(event.pointerId, { x: event.clientX, y: event.clientY });
      if (pinch.current && pointers.current.size === 2) {
        if (pinch.current.distance > 0) zoomTo((pinch.current.zoom * distance()) / pinch.current.distance);
        return;
      }
      if (drag.current && zoom > 1) {
        const moved = {
          x: drag.current.pan.x + event.clientX - drag.current.x,
          y: drag.current.pan.y + event.clientY - drag.current.y,
        };
        setPan(clampPan(moved, size(), zoom));
      }
    },
    pointerUp(event: PointerEvent) {
      pointers.current.delete(event.pointerId);
      if (pointers.current.size < 2) pinch.current = undefined;
      if (pointers.current.size === 0) drag.current = undefined;
    },
  };
}
