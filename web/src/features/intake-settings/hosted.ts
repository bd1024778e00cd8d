// The hosted ordering service, a setting of the build: empty by default, when a connect names its own address.

/** Its address; "" when this build names none. */
export const HOSTED_BRIDGE_URL: string = (import.meta.env.VITE_TESSARON_ORDER_BRIDGE_URL ?? "").trim();

/** The address shown by its name, where it is the hosted one. */
export const isHostedBridge = (baseUrl: string) => HOSTED_BRIDGE_URL !== "" && baseUrl === HOSTED_BRIDGE_URL;

/** The address of Glovo's portal for merchants, a setting of the build; "" when it names none. */
export const GLOVO_PORTAL_URL: string = (import.meta.env.VITE_TESSARON_GLOVO_PORTAL_URL ?? "").trim();
