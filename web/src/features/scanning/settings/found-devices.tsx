// The rows of the scanner's and the scale's settings that pick one of the devices found on this computer.

import { RefreshCw } from "lucide-react";
import type { ReactNode } from "react";
import { Button, FormRow } from "@/ui";

/** The picker of a found device, with a button that looks for the devices again. */
export function FoundDeviceRow({
  label,
  hint,
  found,
  rescan,
  children,
}: {
  label: string;
  hint: string;
  /** The read of the devices. */
  found: { refetch(): unknown; isFetching: boolean };
  rescan: string;
  children: ReactNode;
}) {
  return (
    <FormRow label={label} hint={hint}>
      <div className="flex min-w-0 flex-wrap items-center gap-2">
        {children}
        <Button variant="ghost" icon={RefreshCw} onClick={() => found.refetch()} disabled={found.isFetching}>
          {rescan}
        </Button>
      </div>
    </FormRow>
  );
}

/** Under the picker: lists also the devices that do not look like the kind that is wanted. */
export function ShowOtherDevices({ onClick, children }: { onClick(): void; children: ReactNode }) {
  return (
    <div className="px-4 pb-3">
      <Button variant="link" className="h-auto whitespace-normal text-start" onClick={onClick}>
        {children}
      </Button>
    </div>
  );
}
