// The venue's fiscal device as this terminal sees it: the configured device, whether the cable is on this
// terminal, its operator password in this device's secret store, and the one driver built from them.
import { messageOf } from "@/base/errors";
import { deviceId, deviceRole } from "@/domain/device";
import { fiscalPath } from "@/domain/fiscal";
import {
  type FiscalDeviceConfig,
  OPERATOR_PASSWORD,
  ownsDevice,
  readFiscalDevice,
} from "@/domain/fiscal-device/configuration";
import { getSetting, saveSettings, storedText, textEntry } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { venueSettings } from "@/native/settings.gen";
import { getItem } from "@/native/store";
import { buildDriver, driverSettings, type FiscalDriver } from "@/services/fiscal-device/driver";
import { nativeFiscalPort } from "./port";

/** A key that names a credential goes to the native secret store, never to the venue's settings. */
const PASSWORD_KEY = "fiscal_operator_credential";

export function configuredDevice(): FiscalDeviceConfig | undefined {
  return readFiscalDevice(storedText(venueSettings.fiscalDevice));
}

export function isOwnerHere(ownerDeviceId: string): boolean {
  return ownsDevice(ownerDeviceId, { deviceId: deviceId(), isMaster: deviceRole() === "master" });
}

export async function operatorPassword(): Promise<string | undefined> {
  const stored = await getItem<{ password?: unknown }>(PASSWORD_KEY);
  return typeof stored?.password === "string" && stored.password !== "" ? stored.password : undefined;
}

/** Throws when the secret store would not keep it. */
export async function storeOperatorPassword(password: string): Promise<void> {
  await unwrap(commands.storeSet({ key: PASSWORD_KEY, value: { password } }));
}

/** `fiscal.device` as written: the password never goes into it. */
export function deviceEntry(config: FiscalDeviceConfig) {
  const settings = { ...config.settings };
  delete settings[OPERATOR_PASSWORD];
  return textEntry(venueSettings.fiscalDevice, JSON.stringify({ ...config, settings }));
}

/**
 * A password that an older version kept in `fiscal.device`, replicated in the clear, moves into the owner's
 * secret store, and the master, which alone writes the venue's settings, drops it from the setting whoever owns
 * the device. A terminal that drives the device keeps it when it sees it; one that only comes by after the master
 * dropped it asks for it on the settings page.
 */
export async function movePasswordOut(config: FiscalDeviceConfig): Promise<void> {
  const stored = config.settings[OPERATOR_PASSWORD];
  if (stored === undefined) return;
  if (stored !== "" && isOwnerHere(config.ownerDeviceId) && (await operatorPassword()) === undefined)
    await storeOperatorPassword(stored);
  if (deviceRole() === "master") await saveSettings(deviceEntry(config));
}

/**
 * What keeps this terminal from driving the venue's device, in the words of the settings page: nothing when the
 * device is on another terminal's cable or sales are not registered by a device.
 */
export async function driverTrouble(): Promise<string | undefined> {
  const config = configuredDevice();
  if (!config || !isOwnerHere(config.ownerDeviceId)) return undefined;
  try {
    driverSettings({
      path: getSetting(fiscalPath),
      country: getSetting(venue.country) || undefined,
      device: config,
      password: await operatorPassword(),
      labelOf: (labelKey) => t(labelKey),
    });
    return undefined;
  } catch (error) {
    return messageOf(error);
  }
}

let built: { key: string; driver: FiscalDriver | undefined } | undefined;

/** The driver of the configured device when this terminal owns it; the same one until the settings change. */
export async function activeDriver(): Promise<FiscalDriver | undefined> {
  const config = configuredDevice();
  if (!config || !isOwnerHere(config.ownerDeviceId)) return undefined;
  const password = await operatorPassword();
  const country = getSetting(venue.country) || undefined;
  const key = JSON.stringify([getSetting(fiscalPath), country, config, password ?? ""]);
  if (built?.key === key) return built.driver;
  built = undefined;
  const driver = buildDriver({
    path: getSetting(fiscalPath),
    country,
    device: config,
    password,
    openPort: nativeFiscalPort,
    labelOf: (labelKey) => t(labelKey),
  });
  built = { key, driver };
  return driver;
}
