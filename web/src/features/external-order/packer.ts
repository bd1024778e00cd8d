// Who is packing a store order on another device, in the words the board shows.

import { deviceId } from "@/domain/device";
import { pairedDevicesQuery } from "@/domain/network";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";

/** "Ana" and "Counter" of the claim held elsewhere; none while this device holds it or nobody does. */
export function usePackerElsewhere(row: ExternalOrderView): { who: string; device: string } | undefined {
  const t = useT("tessaron.delivery");
  const picking = row.picking;
  const elsewhere = Boolean(picking?.pickerDeviceId) && picking?.pickerDeviceId !== deviceId();
  const staff = useNative(elsewhere ? staffQuery : null).data;
  const devices = useNative(elsewhere ? pairedDevicesQuery : null).data;
  if (!elsewhere || !picking?.pickerDeviceId) return undefined;
  const who = staff?.find((person) => person.id === picking.pickerStaffId)?.name ?? t("someone");
  const held = picking.pickerDeviceId;
  // The master is named by its own id, and also as "master".
  const device =
    devices?.find((each) => each.id === held)?.name ??
    (held === "master" ? devices?.find((each) => each.role === "master")?.name : undefined) ??
    held;
  return { who, device };
}
