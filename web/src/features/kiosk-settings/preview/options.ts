// The preview window's address and size: what it may be asked to show, and how large it opens.

export interface PreviewOptions {
  /** A skin's hash, or "default". */
  try?: string;
  /** "YYYY-MM-DDTHH:MM", a moment to pretend. */
  at?: string;
  /** The device whose display scale to draw at. */
  device?: string;
}

const patterns = {
  device: /^[A-Za-z0-9_-]{1,100}$/,
  lng: /^[A-Za-z]{2,3}(?:-[A-Za-z0-9]{1,8})*$/,
  try: /^(?:[0-9a-f]{64}|default)$/,
  at: /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/,
};

function isRealMoment(text: string): boolean {
  const found = patterns.at.exec(text);
  if (!found) return false;
  const [, year, month, day, hour, minute] = found.map(Number) as number[];
  const date = new Date(Date.UTC(year ?? 0, (month ?? 1) - 1, day ?? 0, hour ?? 0, minute ?? 0));
  return (
    date.getUTCFullYear() === year &&
    date.getUTCMonth() === (month ?? 1) - 1 &&
    date.getUTCDate() === day &&
    (hour ?? 0) < 24 &&
    (minute ?? 0) < 60
  );
}

/** Only what matches its form; anything else is dropped as if it had not been asked. */
export function readPreviewQuery(search: string): PreviewOptions & { lng?: string } {
  const query = new URLSearchParams(search);
  const read: PreviewOptions & { lng?: string } = {};
  const device = query.get("device");
  const lng = query.get("lng");
  const tryHash = query.get("try");
  const at = query.get("at");
  if (device !== null && patterns.device.test(device)) read.device = device;
  if (lng !== null && patterns.lng.test(lng)) read.lng = lng;
  if (tryHash !== null && patterns.try.test(tryHash)) read.try = tryHash;
  if (at !== null && isRealMoment(at)) read.at = at;
  return read;
}

/** The query of the preview window, or undefined when an option does not match its form. */
export function previewQuery(options: PreviewOptions, lng: string): string | undefined {
  const query = new URLSearchParams({ "kiosk-preview": "1", lng });
  if (!patterns.lng.test(lng)) return undefined;
  if (options.try !== undefined) {
    if (!patterns.try.test(options.try)) return undefined;
    query.set("try", options.try);
  }
  if (options.at !== undefined) {
    if (!isRealMoment(options.at)) return undefined;
    query.set("at", options.at);
  }
  if (options.device !== undefined) {
    if (!patterns.device.test(options.device)) return undefined;
    query.set("device", options.device);
  }
  return query.toString();
}

/** Portrait 9 : 16, the monitor's logical height less 96, between 480 and 1920, a multiple of 16. */
export function previewSize(monitorHeight: number | undefined): { width: number; height: number } {
  if (monitorHeight === undefined) return { width: 270, height: 480 };
  const height = Math.floor(Math.min(1920, Math.max(480, monitorHeight - 96)) / 16) * 16;
  return { width: Math.round((height * 9) / 16), height };
}
