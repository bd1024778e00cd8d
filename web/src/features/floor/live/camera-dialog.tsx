// A camera placed on the plan, as its marker opens it: a picture about once a second.

import { Cctv, Maximize2, RefreshCw } from "lucide-react";
import { useState } from "react";
import { usePicture } from "@/domain/cameras/picture";
import { type CameraEntry, cameraName, useCameraSettings } from "@/domain/cameras/settings";
import { useFilled } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { Slot } from "@/parts/slot";
import { Button, cn, Modal } from "@/ui";

const REFRESH_MS = 1000;

/** What a marker opens. `camera` is absent for a placement bound to none of the venue's cameras. */
export function CameraDialog({ camera, onClose }: { camera: CameraEntry | undefined; onClose(): void }) {
  const t = useT("tessaron.cameras");
  const common = useT("common");
  const { overlay } = useCameraSettings();
  const still = usePicture(camera?.id, REFRESH_MS);
  const [fullScreen, setFullScreen] = useState(false);
  const canView = useFilled(slots.cameraViewer);
  const title = camera ? cameraName(camera) : t("camera");

  const line = !camera
    ? t("dialog_unbound")
    : still.picture && !still.stale && still.ageMs !== undefined
      ? t("dialog_updating", { seconds: Math.floor(still.ageMs / 1000) })
      : (still.error ?? t("dialog_stills"));

  // Opened from the plan, a camera is wanted live.
  if (fullScreen && camera)
    return (
      <Slot
        of={slots.cameraViewer}
        camera={camera}
        overlay={overlay}
        preferLive
        onClose={() => setFullScreen(false)}
      />
    );

  return (
    <Modal
      size="lg"
      title={title}
      onClose={onClose}
      footer={
        camera && (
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
            alt={title}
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
