// The plan as staff use it, zone by zone. It opens where it was left.

import { Cctv, LayoutGrid } from "lucide-react";
import { Fragment, type ReactNode, useEffect, useMemo, useState } from "react";
import { asInteger, asText } from "@/domain/json-readers";
import { updatePreferences, usePreferences } from "@/domain/preferences";
import { useT } from "@/i18n";
import { Button, EmptyState } from "@/ui";
import { CameraLayer } from "../plan/camera-layer";
import { Canvas, ZoomButtons } from "../plan/canvas";
import { extentOf } from "../plan/extent";
import { DecorShape } from "../plan/pieces";
import { DEFAULT_ZONE_SIZE, type PlanTable, type PlanZone, readPlan, useStoredPlan } from "../plan/plan";
import { blockersOf } from "../plan/sight";
import { ZoneChips } from "../plan/zone-chips";
import { ZOOM } from "../plan/zoom";
import { type FloorCameras, UNZONED_ID } from "./use-floor-cameras";

/** A pinch changes the zoom many times a second. */
const REMEMBER_AFTER_MS = 300;

const remembered = () => usePreferences.getState().pages.floor;
const remember = (floor: { zone?: string; zoom?: number; cameraLayer?: boolean }) =>
  updatePreferences({ pages: { floor } });

function useRememberedZoom() {
  const [zoom, onZoom] = useState(() => asInteger(remembered().zoom, ZOOM.min, ZOOM.max) ?? ZOOM.min);
  useEffect(() => {
    if (Math.round(zoom) === (remembered().zoom ?? ZOOM.min)) return;
    const timer = setTimeout(() => remember({ zoom: Math.round(zoom) }), REMEMBER_AFTER_MS);
    return () => clearTimeout(timer);
  }, [zoom]);
  return { zoom, onZoom };
}

interface FloorMapProps {
  renderTable(table: PlanTable): ReactNode;
  /** The zones count the tables of which it holds, and such a table shows even while it is out of use. */
  isTaken?(table: PlanTable): boolean;
  /** It opens on this table's zone. */
  startAtTableId?: string;
  /** Drawn under the tables, where the venue has placed cameras and this person may watch them. */
  cameras?: FloorCameras;
}

/** The toggle shows how many cameras the zone has; the layer is on until someone turns it off. */
function CameraToggle({ count, shown, onToggle }: { count: number; shown: boolean; onToggle(): void }) {
  const t = useT("tessaron.floor");
  return (
    <Button
      variant={shown ? "default" : "outline"}
      size="sm"
      icon={Cctv}
      aria-label={t("show_cameras")}
      aria-pressed={shown}
      onClick={onToggle}
    >
      {count}
    </Button>
  );
}

export function FloorMap({ renderTable, isTaken, startAtTableId, cameras }: FloorMapProps) {
  const t = useT("tessaron.floor");
  const stored = useStoredPlan();
  const plan = useMemo(() => readPlan(stored, UNZONED_ID), [stored]);
  const zooming = useRememberedZoom();
  const [zoneId, setZoneId] = useState(
    () => plan.tables.find(({ id }) => id === startAtTableId)?.zone ?? asText(remembered().zone),
  );
  const [layerShown, showLayer] = useState(() => remembered().cameraLayer !== false);

  const tablesIn = ({ id }: PlanZone) =>
    plan.tables.filter((table) => table.zone === id && (table.active || isTaken?.(table)));
  const unzoned = { id: UNZONED_ID, name: t("unzoned"), ...DEFAULT_ZONE_SIZE };
  const zones = tablesIn(unzoned).length > 0 ? [...plan.zones, unzoned] : plan.zones;
  const zone = zones.find(({ id }) => id === zoneId) ?? zones[0];
  if (!zone) return <EmptyState icon={LayoutGrid} title={t("empty")} description={t("empty_hint")} />;

  const tables = tablesIn(zone);
  const decor = plan.decor.filter((shape) => shape.zone === zone.id);
  const placements = cameras?.placements.filter((placement) => placement.zone === zone.id) ?? [];
  const size = extentOf(zone, tables);
  function toggleLayer() {
    showLayer(!layerShown);
    remember({ cameraLayer: !layerShown });
  }

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <ZoneChips
          zones={zones}
          currentId={zone.id}
          countOf={isTaken && ((each) => `${tablesIn(each).filter(isTaken).length}/${tablesIn(each).length}`)}
          onChange={(id) => {
            setZoneId(id);
            remember({ zone: id });
          }}
        />
        {placements.length > 0 && (
          <CameraToggle count={placements.length} shown={layerShown} onToggle={toggleLayer} />
        )}
        <ZoomButtons {...zooming} />
      </div>
      <Canvas size={size} {...zooming}>
        {cameras && layerShown && placements.length > 0 && (
          <CameraLayer
            cameras={placements}
            blockers={blockersOf(decor)}
            size={size}
            markerProps={(placement) => ({ onClick: () => cameras.open(placement) })}
          />
        )}
        {decor.map((shape) => (
          <DecorShape key={shape.key} decor={shape} />
        ))}
        {tables.map((table) => (
          <Fragment key={table.key}>{renderTable(table)}</Fragment>
        ))}
      </Canvas>
      {cameras?.dialog}
    </div>
  );
}
