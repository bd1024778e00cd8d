// A camera placed on the plan, as its marker opens it: a picture about once a second.

import { Cctv, Maximize2, RefreshCw } from "lucide-react";
import { useState } from "react";
import { useCameraStill } from "@/domain/camera-still";
import { Slot, useFilled } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { Button, cn, Modal } from "@/ui";

const REFRESH_MS = 1000;

export interface SeenCamera {
  /** Absent for a placement that is bound to no camera of the venue's list. */
  cameraId?: string;
  /** The camera's name, or its source's id of it. */
  title?: string;
}

export function CameraDialog({ camera, onClose }: { camera: SeenCamera; onClose(): void }) {
  const t = useT("tessaron.cameras");
  const common = useT("common");
  const { cameraId } = camera;
  const still = useCameraStill(cameraId, REFRESH_MS);
  const [fullScreen, setFullScreen] = useState(false);
  const canView = useFilled(slots.cameraViewer);

  const fresh = still.picture && !still.stale && still.ageSeconds !== undefined;
  const line = !cameraId
    ? t("dialog_unbound")
    : fresh
      ? t("dialog_updating", { seconds: still.ageSeconds })
      : (still.error ?? t("dialog_stills"));

  if (fullScreen && cameraId)
    return (
      <Slot of={slots.cameraViewer} cameraId={cameraId} preferLive onClose={() => setFullScreen(false)} />
    );

  return (
    <Modal
      size="lg"
      title={camera.title ?? t("camera")}
      onClose={onClose}
      footer={
        cameraId && (
          <>
            <Button variant="outline" icon={RefreshCw} onClick={() => void still.refresh()}>
              {common("refresh")}
            </Button>
            {canView && (
              <Button icon={Maximize2} onClick={() => setFullScreen(true)}>
                {t("full_screen")}
              </Button>
            )}
          </>
        )
      }
    >
      <div className="grid aspect-video place-items-center overflow-hidden rounded-lg bg-fg/6">
        {still.picture ? (
          <img
            src={still.picture}
            alt={camera.title ?? t("camera")}
            className={cn("size-full object-contain", still.stale && "opacity-40")}
          />
        ) : (
          <Cctv className="size-10 text-fg-subtle" />
        )}
      </div>
      <p
        role="status"
        className={cn("text-caption", still.error ? "text-status-danger-fg" : "text-fg-muted")}
      >
        {line}
      </p>
    </Modal>
  );
}
