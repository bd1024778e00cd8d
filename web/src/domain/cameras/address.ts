// Camera addresses as people paste them: with the user name and password written in, which must never reach
// the venue's settings, since every device receives those. The user information ends at the authority's last
// "@", so a password may hold "@", and "/" too when it follows the user name's ":".

export interface Credentials {
  username?: string;
  password?: string;
}

export interface SplitAddress extends Credentials {
  /** The address as written, without its user information. */
  address: string;
}

/** Percent-decoded where that reads; a lone "%" is kept as typed. */
function decoded(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

const SCHEME = /^[a-z][a-z0-9+.-]*:\/\//i;

/** Where the user information of `rest` (the text after "://") ends at its "@", or -1 without any. */
function userInfoEnd(rest: string): number {
  const beforeQuery = rest.split(/[?#]/, 1)[0] ?? "";
  const at = beforeQuery.lastIndexOf("@");
  if (at < 0) return -1;
  const info = beforeQuery.slice(0, at);
  const slash = info.indexOf("/");
  if (slash < 0) return at;
  // A "/" inside the user information only stands in a password: after the user name's ":", with something
  // other than a port's digits before it ("host:554/a@b" is a path holding "@").
  const colon = info.indexOf(":");
  if (colon < 0 || colon > slash || /^\d+$/.test(info.slice(colon + 1, slash))) return -1;
  return at;
}

/** Takes the user information out of `text` (trimmed), percent-decoding the name and the password. */
export function splitCredentials(text: string): SplitAddress {
  const trimmed = text.trim();
  const scheme = SCHEME.exec(trimmed)?.[0];
  if (!scheme) return { address: trimmed };
  const rest = trimmed.slice(scheme.length);
  const end = userInfoEnd(rest);
  if (end < 0) return { address: trimmed };
  const info = rest.slice(0, end);
  const colon = info.indexOf(":");
  const username = decoded(colon < 0 ? info : info.slice(0, colon));
  const password = colon < 0 ? undefined : decoded(info.slice(colon + 1));
  return {
    address: scheme + rest.slice(end + 1),
    ...(username && { username }),
    ...(password && { password }),
  };
}

export interface RtspAddress extends Credentials {
  scheme: "rtsp" | "rtsps";
  host: string;
  port: number;
  path: string;
}

export const DEFAULT_RTSP_PORT = 554;

const RTSP = /^(rtsps?):\/\/(\[[^\]\s]*\]|[^/?#:[\]\s]+)(?::(\d+))?([/?#].*)?$/is;

/** An RTSP address, or none for text that is not one. */
export function parseRtspAddress(text: string): RtspAddress | undefined {
  const { address, username, password } = splitCredentials(text);
  const match = RTSP.exec(address);
  if (!match) return undefined;
  const [, scheme = "", host = "", port, path] = match;
  const number = port === undefined ? DEFAULT_RTSP_PORT : Number(port);
  if (number > 65535) return undefined;
  return {
    scheme: scheme.toLowerCase() as RtspAddress["scheme"],
    host,
    port: number,
    path: path || "/",
    ...(username && { username }),
    ...(password && { password }),
  };
}

/** scheme://host[:port]path, the port left out when it is 554, and `credentials` written in when given. */
export function rtspAddressText(address: RtspAddress, credentials: Credentials = {}): string {
  const { username, password } = credentials;
  const userInfo = username
    ? `${encodeURIComponent(username)}${password ? `:${encodeURIComponent(password)}` : ""}@`
    : "";
  const port = address.port === DEFAULT_RTSP_PORT ? "" : `:${address.port}`;
  return `${address.scheme}://${userInfo}${address.host}${port}${address.path}`;
}

/** The address without its credentials, as it is saved and shown. */
export function canonicalRtsp(address: RtspAddress): string {
  return rtspAddressText(address);
}
