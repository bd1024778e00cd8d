import { services } from "@/domain/services";

/** Asks for the PIN of someone who may manage devices. Answers nothing when the dialog is closed. */
export function askDeviceManager(what: string) {
  return services.approval.get()?.({ what, permission: "devices.write", mayBeSelf: true });
}
