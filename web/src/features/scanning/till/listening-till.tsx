// The till hears its scanner from the moment it is drawn. What a scan does loads after the till, and a cashier
// scans as soon as the till is there: the scans heard before then wait for it, in the order they came.

import { Suspense, useMemo, useState } from "react";
import type { TillControls } from "@/domain/orders/till";
import { lazily } from "@/parts/lazily";
import { isPlausible, type Scan } from "../capture";
import { readScanSettings, type ScanSettings } from "../settings";
import { useScans } from "../use-scans";

export interface ScanReader {
  /** Answers whether the scan was used, which matters for a paste. */
  onScan(scan: Scan): boolean;
  onProgress(count: number | undefined): void;
}

/** Passes the scans to whoever reads them, and keeps those that come while nobody does. */
export class HeldScans {
  private reader: ScanReader | undefined;
  private readonly waiting: Scan[] = [];

  take(scan: Scan): boolean {
    if (this.reader) return this.reader.onScan(scan);
    this.waiting.push(scan);
    // A paste held for later is not taken from where it was aimed; a field never sends one here.
    return false;
  }

  progress(count: number | undefined) {
    this.reader?.onProgress(count);
  }

  /** Hands over what waited first. Answers how to stop reading. */
  read(reader: ScanReader): () => void {
    this.reader = reader;
    for (const scan of this.waiting.splice(0)) reader.onScan(scan);
    return () => {
      if (this.reader === reader) this.reader = undefined;
    };
  }
}

export interface ScanningProps {
  till: TillControls;
  settings: ScanSettings;
  scans: HeldScans;
}

const ScanningTill = lazily<"ScanningTill", ScanningProps>(() => import("./till-scanner"), "ScanningTill");

export function TillScanner({ till }: { till: TillControls }) {
  // Settings changed elsewhere take effect when the screen is opened again.
  const settings = useMemo(readScanSettings, []);
  const [held] = useState(() => new HeldScans());
  useScans(
    settings,
    {
      onScan: (scan) => isPlausible(scan) && held.take(scan),
      onPaste: (scan) => held.take(scan),
      onProgress: (count) => held.progress(count),
    },
    { active: settings.enabled },
  );
  if (!settings.enabled) return null;
  // Its own boundary, so that this listener is drawn while the rest loads.
  return (
    <Suspense>
      <ScanningTill till={till} settings={settings} scans={held} />
    </Suspense>
  );
}
