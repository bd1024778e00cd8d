// An RTSP camera's address, taken apart. Credentials pasted into it are split out, so that none is ever
// saved with the address; a password may hold "@" or "/", so the user information ends at the last "@" that
// a host follows.

import { couldBeUserInfo, userAndPassword } from "./user-info";

export interface RtspAddress {
  scheme: "rtsp" | "rtsps";
  host: string;
  port: number;
  /** "/" when none was given; starts with "/", "?" or "#". */
  path: string;
  username?: string;
  password?: string;
}

const DEFAULT_RTSP_PORT = 554;

const START = /^(rtsps?):\/\//i;
const AUTHORITY = /^(\[[0-9A-Fa-f:.]+\]|[^/?#:@\s]+)(?::(\d{1,5}))?([/?#].*)?$/s;

export function parseRtspAddress(text: string): RtspAddress | undefined {
  const trimmed = text.trim();
  const start = START.exec(trimmed);
  if (!start) return undefined;
  const scheme = (start[1] as string).toLowerCase() as RtspAddress["scheme"];
  const rest = trimmed.slice(start[0].length);
  // The last "@" after which a host stands; none is an address without credentials.
  const ats: number[] = [];
  for (let at = rest.lastIndexOf("@"); at >= 0; at = at > 0 ? rest.lastIndexOf("@", at - 1) : -1)
    ats.push(at);
  for (const at of [...ats, -1]) {
    if (at >= 0 && !couldBeUserInfo(rest.slice(0, at))) continue;
    const authority = AUTHORITY.exec(rest.slice(at + 1));
    if (!authority) continue;
    const port = authority[2] ? Number(authority[2]) : DEFAULT_RTSP_PORT;
    if (port < 1 || port > 65535) return undefined;
    const address = { scheme, host: authority[1] as string, port, path: authority[3] ?? "/" };
    return at >= 0 ? { ...address, ...userAndPassword(rest.slice(0, at)) } : address;
  }
  return undefined;
}

/** The address without credentials; the port only when it is not 554. */
export function canonicalAddress({ scheme, host, port, path }: RtspAddress): string {
  return `${scheme}://${host}${port === DEFAULT_RTSP_PORT ? "" : `:${port}`}${path}`;
}

/** The address with credentials put back in, each percent-encoded, for the restreamer to pull. */
export function addressWithCredentials(address: RtspAddress, username?: string, password?: string): string {
  const user = username ? encodeURIComponent(username) : "";
  const secret = user && password ? `:${encodeURIComponent(password)}` : "";
  const canonical = canonicalAddress(address);
  const prefix = `${address.scheme}://`;
  return user ? `${prefix}${user}${secret}@${canonical.slice(prefix.length)}` : canonical;
}
