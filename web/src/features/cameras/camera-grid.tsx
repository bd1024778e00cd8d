import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { GRID_GAP_PX, gridLayout, refreshIntervalMs, tileAspect } from "@/domain/cameras/grid";
import type { CameraEntry } from "@/domain/cameras/settings";
import type { CameraMarks } from "@/services/cameras/use-online";
import { CameraTile } from "./tile";

export interface GridProps {
  cameras: readonly CameraEntry[];
  online: ReadonlyMap<string, boolean>;
  /** By a provider's own id of the camera. */
  marks: ReadonlyMap<string, CameraMarks>;
  overlay: boolean;
  showNames: boolean;
  onOpen?(camera: CameraEntry): void;
  /** Told the layout whenever it changes, for a header that shows it. */
  onLayout?(layout: { columns: number; rows: number; intervalMs: number }): void;
}

/**
 * The area's size, followed as it changes. It is read once before the grid is first painted: left to the
 * observer's first report, which a busy window gives a frame or more later, the tiles would show filling the
 * area and then move to their own size, and a tap on a tile's button as the screen comes up would land where
 * the button had been.
 */
function useAreaSize() {
  const ref = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState({ width: 0, height: 0 });
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => {
      const { clientWidth: width, clientHeight: height } = element;
      setSize((last) => (last.width === width && last.height === height ? last : { width, height }));
    };
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    measure();
    return () => observer.disconnect();
  }, []);
  return { ref, ...size };
}

/** The cameras as large as the area lets them be, all of one aspect. */
export function CameraGrid({ cameras, online, marks, overlay, showNames, onOpen, onLayout }: GridProps) {
  const area = useAreaSize();
  const [aspects, setAspects] = useState<Record<string, number>>({});
  const onAspect = useCallback(
    (id: string, aspect: number) =>
      setAspects((last) => (last[id] === aspect ? last : { ...last, [id]: aspect })),
    [],
  );
  const aspect = tileAspect(cameras.map((camera) => aspects[camera.id]));
  const layout = gridLayout(cameras.length, area.width, area.height, aspect);
  const intervalMs = refreshIntervalMs(cameras.length);
  useEffect(() => {
    onLayout?.({ columns: layout.columns, rows: layout.rows, intervalMs });
  }, [onLayout, layout.columns, layout.rows, intervalMs]);
  return (
    <div ref={area.ref} className="min-h-0 flex-1">
      <div
        className="grid size-full place-content-center"
        style={{
          gap: GRID_GAP_PX,
          gridTemplateColumns: `repeat(${layout.columns}, ${layout.tile ? `${layout.tile.width}px` : "1fr"})`,
          gridTemplateRows: `repeat(${layout.rows}, ${layout.tile ? `${layout.tile.height}px` : "1fr"})`,
        }}
      >
        {cameras.map((camera) => (
          <CameraTile
            key={camera.id}
            camera={camera}
            intervalMs={intervalMs}
            offline={online.get(camera.externalId) === false}
            marks={marks.get(camera.externalId)}
            overlay={overlay}
            showName={showNames}
            onAspect={onAspect}
            onOpen={onOpen}
          />
        ))}
      </div>
    </div>
  );
}
