import { Trash2 } from "lucide-react";
import { useState } from "react";
import { usePicture } from "@/domain/pictures";
import { useT } from "@/i18n";
import { Button, Modal } from "@/ui";
import { type GalleryAsset, sizeText } from "./listing";
import { PlatformLines } from "./platform-lines";
import { UPLOAD_EDGE_PX } from "./storing";
import { CHEQUERED, CloudGlyph } from "./tiles";

interface ImageDialogProps {
  asset: GalleryAsset;
  busy: boolean;
  onDelete(): void;
  onClose(): void;
}

export function ImageDialog({
  asset: { url, origin, usedBy, bytes },
  busy,
  onDelete,
  onClose,
}: ImageDialogProps) {
  const t = useT("tessaron.gallery");
  const source = usePicture(url, "full");
  const [pixels, setPixels] = useState<{ width: number; height: number }>();
  const isLocal = origin === "local";

  function measure({ naturalWidth: width, naturalHeight: height, src }: HTMLImageElement) {
    if (width > 0 && !src.startsWith("data:image/svg")) setPixels({ width, height });
  }

  return (
    <Modal
      size="lg"
      title={
        <>
          {usedBy[0] ?? t("image")} {!isLocal && <CloudGlyph />}
        </>
      }
      onClose={onClose}
      footer={
        <>
          {isLocal && usedBy.length === 0 && (
            <Button variant="destructive" icon={Trash2} className="sm:me-auto" busy={busy} onClick={onDelete}>
              {t("delete")}
            </Button>
          )}
          <Button variant="outline" onClick={onClose}>
            {t("close")}
          </Button>
        </>
      }
    >
      <div className={`h-64 shrink-0 overflow-hidden rounded-xl border ${CHEQUERED}`}>
        {source && (
          <img
            src={source}
            alt=""
            className="size-full object-scale-down"
            onLoad={(event) => measure(event.currentTarget)}
          />
        )}
      </div>
      <div className="space-y-1 text-caption text-fg-muted">
        <p className="font-semibold text-fg">{pixels ? t("resolution", pixels) : t("resolution_vector")}</p>
        {isLocal && pixels && <p>{t("stored_copy", { edge: UPLOAD_EDGE_PX })}</p>}
        <p>
          {t(`origin_${origin}`)} {sizeText(bytes)}
        </p>
        <p>{usedBy.length > 0 ? t("used_by", { names: usedBy.join(", ") }) : t("unused")}</p>
      </div>
      <PlatformLines cloud={!isLocal} pixels={pixels} />
    </Modal>
  );
}
