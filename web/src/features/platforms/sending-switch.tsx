import { useState } from "react";
import { Switch } from "@/ui";

interface SendingSwitchProps {
  label: string;
  checked: boolean;
  /** Sends the change and tells what went wrong itself; the switch holds still until it has answered. */
  send(on: boolean): Promise<void>;
}

/** A switch whose change goes to the bridge, and which cannot be flipped again while it goes. */
export function SendingSwitch({ label, checked, send }: SendingSwitchProps) {
  const [busy, setBusy] = useState(false);
  async function flip(on: boolean) {
    setBusy(true);
    try {
      await send(on);
    } finally {
      setBusy(false);
    }
  }
  return <Switch aria-label={label} checked={checked} disabled={busy} onChange={(on) => void flip(on)} />;
}
