// Zooming into a full-screen picture: between 1 and 6 times, panned no further than its edges.

const MIN_ZOOM = 1;
const MAX_ZOOM = 6;
export const ZOOM_STEP = 0.5;
const WHEEL_STEP = 0.3;

export interface Pan {
  x: number;
  y: number;
}

export const clampZoom = (zoom: number) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, zoom));

/** A notch up zooms in. */
export const wheelZoom = (zoom: number, deltaY: number) =>
  clampZoom(zoom + (deltaY < 0 ? WHEEL_STEP : -WHEEL_STEP));

/** Half of what the zoom adds to each side. */
export function clampPan({ x, y }: Pan, size: { width: number; height: number }, zoom: number): Pan {
  const limitX = (size.width * (zoom - 1)) / 2;
  const limitY = (size.height * (zoom - 1)) / 2;
  return { x: Math.min(limitX, Math.max(-limitX, x)), y: Math.min(limitY, Math.max(-limitY, y)) };
}

/**
 * The visible part as fractions of the picture, for the map in the corner. The picture is moved by `pan` and
 * scaled by `zoom` about its centre.
 */
export function visiblePart(pan: Pan, size: { width: number; height: number }, zoom: number) {
  const left = size.width > 0 ? 0.5 - (0.5 + pan.x / size.width) / zoom : 0;
  const top = size.height > 0 ? 0.5 - (0.5 + pan.y / size.height) / zoom : 0;
  return { left, top, side: 1 / zoom };
}
