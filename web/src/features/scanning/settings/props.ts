import type { ScanSettings } from "../settings";

export interface TabProps {
  draft: ScanSettings;
  patch(changes: Partial<ScanSettings>): void;
}
