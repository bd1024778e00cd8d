import { Camera } from "lucide-react";
import { toggleOf } from "@/domain/binding";
import { GRID_GAP_PX, gridLayout } from "@/domain/cameras/grid";
import { type CameraEntry, cameraName, useCameraSettings } from "@/domain/cameras/settings";
import { wallPages } from "@/domain/cameras/wall";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Banner, Section, SwitchRow } from "@/ui";
import { ScreenFrame } from "../screen/screen-frame";
import type { CameraWallSettings } from "../settings";
import { LookTab } from "./look-fields";
import { NumberRow } from "./number-row";

interface CamerasTabProps {
  settings: CameraWallSettings;
  onChange(settings: Partial<CameraWallSettings>): void;
}

const PREVIEW = { width: 1280, height: 720, padding: 16 };

export function CamerasTab({ settings, onChange }: CamerasTabProps) {
  const t = useT("tessaron.displays");
  const { viewOnly } = usePageAccess();
  const cameras = useCameraSettings();
  return (
    <LookTab
      look={settings}
      onChange={onChange}
      description={`${t("wall_description")} ${t("wall_no_login")}`}
      notice={!cameras.enabled && <Banner tone="warn">{t("cameras_off")}</Banner>}
      preview={
        <Section title={t("preview")}>
          <ScreenFrame width={PREVIEW.width} height={PREVIEW.height}>
            <LayoutPreview settings={settings} registry={cameras.registry} />
          </ScreenFrame>
          <p className="text-caption text-fg-muted">{t("wall_layout_only")}</p>
        </Section>
      }
    >
      <SwitchRow
        label={t("wall_show_names")}
        disabled={viewOnly}
        {...toggleOf(settings, onChange, "showNames")}
      />
      <SwitchRow label={t("wall_overlay")} disabled={viewOnly} {...toggleOf(settings, onChange, "overlay")} />
      <SwitchRow label={t("wall_rotate")} disabled={viewOnly} {...toggleOf(settings, onChange, "rotate")} />
      {settings.rotate && (
        <>
          <NumberRow label={t("wall_page_size")} settings={settings} onChange={onChange} name="pageSize" />
          <NumberRow label={t("wall_hold")} settings={settings} onChange={onChange} name="rotateSeconds" />
        </>
      )}
    </LookTab>
  );
}

/** The first page of the wall as boxes: the venue's cameras by name, or four stand-ins. */
function LayoutPreview({
  settings,
  registry,
}: {
  settings: CameraWallSettings;
  registry: readonly CameraEntry[];
}) {
  const t = useT("tessaron.cameras");
  const names =
    registry.length > 0 ? registry.map(cameraName) : [1, 2, 3, 4].map((n) => `${t("camera")} ${n}`);
  const pageSize = Number.isInteger(settings.pageSize) && settings.pageSize > 0 ? settings.pageSize : 0;
  const page = wallPages(names, { rotate: settings.rotate, pageSize })[0] ?? [];
  const width = PREVIEW.width - PREVIEW.padding * 2;
  const height = PREVIEW.height - PREVIEW.padding * 2;
  const layout = gridLayout(page.length, width, height);
  const tile = layout.tile ?? { width: 0, height: 0 };
  return (
    <div
      className="grid size-full place-content-center"
      style={{
        padding: PREVIEW.padding,
        gap: GRID_GAP_PX,
        gridTemplateColumns: `repeat(${layout.columns}, ${tile.width}px)`,
        gridTemplateRows: `repeat(${layout.rows}, ${tile.height}px)`,
      }}
    >
      {page.map((name, index) => (
        <div
          // biome-ignore lint/suspicious/noArrayIndexKey: two cameras may share a name
          key={index}
          className="relative grid place-items-center rounded-xl border-2 border-dashed border-fg/25 bg-fg/5"
        >
          <Camera className="size-12 text-fg-subtle" />
          {settings.overlay && (
            <span className="absolute end-3 top-3 rounded-md bg-fg/15 px-2 py-0.5 font-bold text-sm">
              1080p
            </span>
          )}
          {settings.showNames && (
            <span className="absolute inset-x-0 bottom-0 truncate bg-fg/10 px-4 py-2 font-semibold text-xl">
              {name}
            </span>
          )}
        </div>
      ))}
    </div>
  );
}
