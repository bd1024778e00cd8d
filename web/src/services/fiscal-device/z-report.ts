// The device's Z report at the register close, run at most once per close. The device's last Z number is kept
// before the Z starts, so that a window that dies while the device is busy with it, or a reference that could not
// be kept, finds on the next try that the Z ran and answers its reference instead of running another.
import type { FiscalDriver } from "./driver";

export interface KeptZReport {
  sessionId: string;
  /** The device's last Z number before this close's Z started. */
  lastZ?: number;
  zRef?: string;
}

export interface ZReportStore {
  load(): Promise<KeptZReport | undefined>;
  /** Throws when the device store would not keep it. */
  save(kept: KeptZReport): Promise<void>;
}

export async function runZReportOnce(
  driver: FiscalDriver,
  store: ZReportStore,
  sessionId: string,
): Promise<string> {
  const kept = await store.load();
  const mine = kept?.sessionId === sessionId ? kept : undefined;
  if (mine?.zRef) return mine.zRef;
  await driver.ready();
  const lastZ = (await driver.device.dayInfo()).lastZNumber;
  let zRef: string;
  if (mine?.lastZ !== undefined && lastZ > mine.lastZ) zRef = driver.zRef(lastZ);
  else {
    await store.save({ sessionId, lastZ });
    zRef = (await driver.zReport()).zRef;
  }
  await store.save({ sessionId, zRef });
  return zRef;
}
