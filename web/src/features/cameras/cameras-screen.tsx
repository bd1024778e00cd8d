import { Camera, ListChecks } from "lucide-react";
import { useCallback, useState } from "react";
import {
  ALL,
  applySelection,
  groupByArea,
  loadSelection,
  storeSelection,
  type WallSelection,
} from "@/domain/cameras/selection";
import { type CameraEntry, useCameraSettings } from "@/domain/cameras/settings";
import { useCan, useSession } from "@/domain/session";
import { useT } from "@/i18n";
import { CameraChooser } from "@/parts/camera-chooser";
import { useCameraMarks, useOnlineStates } from "@/services/cameras/use-online";
import { Button, Chip, EmptyState, Page, PageHeader, PageToolbar } from "@/ui";
import { CameraGrid } from "./camera-grid";
import { CameraViewer } from "./viewer";

/** The selection, kept in this web view, followed as it is changed here. */
function useWallSelection(): [WallSelection, (selection: WallSelection) => void] {
  const [selection, setSelection] = useState(loadSelection);
  const choose = useCallback((next: WallSelection) => {
    storeSelection(next);
    setSelection(next);
  }, []);
  return [selection, choose];
}

export function CamerasScreen() {
  const t = useT("tessaron.cameras");
  const shell = useT("tessaron.shell");
  const settings = useCameraSettings();
  const permissionsKnown = useSession((session) => session.permissions !== undefined);
  const mayLook = useCan("cameras.read");
  const [selection, choose] = useWallSelection();
  const [choosing, setChoosing] = useState(false);
  const [open, setOpen] = useState<CameraEntry>();
  const [layout, setLayout] = useState<{ columns: number; rows: number; intervalMs: number }>();
  const online = useOnlineStates(settings.enabled && settings.providers.length > 0);
  const marks = useCameraMarks(settings.enabled && settings.providers.length > 0);
  const { registry } = settings;
  const shown = applySelection(registry, selection);
  const refused = permissionsKnown && !mayLook;
  const showsGrid = !refused && shown.length > 0;

  const groups = groupByArea(registry);
  const areas = groups.filter((group) => group.area);
  const unfiled = groups.find((group) => !group.area);
  const filters = !refused && registry.length > 0 && (areas.length > 0 || selection.kind === "custom");
  const isArea = (area: string) => selection.kind === "area" && selection.area === area;

  const description =
    showsGrid && layout
      ? [
          t("count", { count: shown.length }),
          `${layout.columns} × ${layout.rows}`,
          t("checking_every", { seconds: layout.intervalMs / 1000 }),
        ].join(" · ")
      : undefined;

  return (
    <Page>
      <PageHeader title={shell("cameras")} description={description} />
      {filters && (
        <PageToolbar>
          <div className="flex flex-wrap gap-2">
            <Chip selected={selection.kind === "all"} count={registry.length} onClick={() => choose(ALL)}>
              {t("allAreas")}
            </Chip>
            {areas.map(({ area, cameras }) => (
              <Chip
                key={area}
                selected={isArea(area)}
                count={cameras.length}
                onClick={() => choose({ kind: "area", area })}
              >
                {area}
              </Chip>
            ))}
            {unfiled && areas.length > 0 && (
              <Chip
                selected={isArea("")}
                count={unfiled.cameras.length}
                onClick={() => choose({ kind: "area", area: "" })}
              >
                {t("unfiled")}
              </Chip>
            )}
            <Chip
              selected={selection.kind === "custom"}
              icon={ListChecks}
              count={selection.kind === "custom" ? shown.length : undefined}
              onClick={() => setChoosing(true)}
            >
              {selection.kind === "custom" ? t("chosen") : t("choose")}
            </Chip>
          </div>
        </PageToolbar>
      )}
      <div className="flex min-h-0 flex-1 flex-col px-5 pb-5 narrow:px-3">
        {refused ? (
          <EmptyState icon={Camera} title={t("notPermitted")} />
        ) : registry.length === 0 ? (
          <EmptyState icon={Camera} title={t("empty")} />
        ) : shown.length === 0 ? (
          <EmptyState
            icon={Camera}
            title={t("selectionEmpty")}
            action={
              <Button variant="outline" onClick={() => choose(ALL)}>
                {t("showAll")}
              </Button>
            }
          />
        ) : (
          <CameraGrid
            cameras={shown}
            online={online}
            marks={marks}
            overlay={settings.overlay}
            showNames
            onOpen={setOpen}
            onLayout={setLayout}
          />
        )}
      </div>
      {choosing && (
        <CameraChooser
          registry={registry}
          selection={selection}
          onChoose={choose}
          onClose={() => setChoosing(false)}
        />
      )}
      {open && (
        <CameraViewer
          camera={open}
          online={online.get(open.externalId)}
          overlay={settings.overlay}
          preferLive={settings.preferLive}
          onClose={() => setOpen(undefined)}
        />
      )}
    </Page>
  );
}
