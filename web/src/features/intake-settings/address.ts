// The address of an ordering service, as a connect may use it: the credential and every order travel over it.

export type AddressCheck = { url: string } | { problem: "not_an_address" | "insecure" };

const LOOPBACK = new Set(["localhost", "127.0.0.1", "[::1]"]);

/** The address without a trailing "/", or why it cannot carry a credential. */
export function checkBridgeAddress(text: string): AddressCheck {
  let url: URL;
  try {
    url = new URL(text.trim());
  } catch {
    return { problem: "not_an_address" };
  }
  if (url.protocol !== "https:" && url.protocol !== "http:") return { problem: "not_an_address" };
  // Plain http only to this machine: over the network the secret would travel in the clear.
  if (url.protocol === "http:" && !LOOPBACK.has(url.hostname.toLowerCase())) return { problem: "insecure" };
  return { url: text.trim().replace(/\/+$/, "") };
}
