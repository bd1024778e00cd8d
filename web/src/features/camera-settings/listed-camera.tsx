// One camera as its source lists it: its still, whether it is online, what it can do, and its place in the
// venue's list of cameras.

import { Camera, Trash2 } from "lucide-react";
import type { CameraEntry } from "@/domain/cameras/settings";
import { type Translate, useT } from "@/i18n";
import type { CameraInfo } from "@/services/cameras/adapter";
import { Badge, Button, CommittedText, IconButton } from "@/ui";

interface ListedCameraProps {
  camera: CameraInfo;
  still: string | undefined;
  entry: CameraEntry | undefined;
  areasListId: string;
  disabled?: boolean;
  /** None where the venue's list is not kept. */
  onAdd?: () => void;
  onRemove(): void;
  onArea(area: string): Promise<unknown>;
}

function capabilityWords(camera: CameraInfo, t: Translate): string[] {
  const caps = camera.capabilities;
  if (!caps) return [];
  return [
    caps.hdr && t("settings_cap_hdr"),
    caps.mic && t("settings_cap_mic"),
    caps.speaker && t("settings_cap_speaker"),
    caps.detects?.length && t("settings_cap_detects", { kinds: caps.detects.join(", ") }),
  ].filter((word): word is string => typeof word === "string");
}

export function ListedCamera({
  camera,
  still,
  entry,
  areasListId,
  disabled,
  onAdd,
  onRemove,
  onArea,
}: ListedCameraProps) {
  const t = useT("tessaron.cameras");
  const details = [camera.model, ...capabilityWords(camera, t)].filter(Boolean).join(" · ");
  return (
    <li className="flex items-center gap-3 py-3 narrow:flex-wrap">
      <div className="flex aspect-video w-28 shrink-0 items-center justify-center overflow-hidden rounded-lg bg-fg/5">
        {still ? (
          <img src={still} alt="" className="size-full object-cover" />
        ) : (
          <Camera className="size-6 text-fg-subtle" aria-hidden />
        )}
      </div>
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2">
          <span className="truncate font-semibold">{camera.name}</span>
          <Badge tone={camera.online ? "ok" : "neutral"} dot>
            {t(camera.online ? "settings_online" : "settings_offline")}
          </Badge>
        </div>
        {details && <p className="truncate text-caption text-fg-muted">{details}</p>}
      </div>
      {entry ? (
        <div className="flex items-center gap-2 narrow:w-full">
          <Badge tone="primary">{t("settings_in_venue")}</Badge>
          <CommittedText
            className="w-40 narrow:flex-1"
            aria-label={t("settings_area_for", { name: camera.name })}
            placeholder={t("settings_area_placeholder")}
            list={areasListId}
            value={entry.area ?? ""}
            disabled={disabled}
            onCommit={onArea}
          />
          <IconButton
            icon={Trash2}
            variant="ghost"
            label={t("settings_remove_camera", { name: camera.name })}
            disabled={disabled}
            onClick={onRemove}
          />
        </div>
      ) : (
        onAdd && (
          <Button variant="outline" disabled={disabled} onClick={onAdd}>
            {t("settings_add_to_venue")}
          </Button>
        )
      )}
    </li>
  );
}
