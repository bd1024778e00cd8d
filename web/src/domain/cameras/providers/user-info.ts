// The user name and password that a pasted web address carries, such as a camera's snapshot address. They
// must never reach the venue's settings, which every device receives. The user information ends at the
// authority's last "@", so a password may hold "@", and "/" too when it follows the user name's ":".

export interface SplitAddress {
  /** The address as written, without its user information. */
  address: string;
  username?: string;
  password?: string;
}

function decoded(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

/** The name and the password of user information ("name:password"), percent-decoded; an empty one is left out. */
export function userAndPassword(info: string): Omit<SplitAddress, "address"> {
  const colon = info.indexOf(":");
  const username = decoded(colon < 0 ? info : info.slice(0, colon));
  const password = colon < 0 ? undefined : decoded(info.slice(colon + 1));
  return { ...(username && { username }), ...(password && { password }) };
}

const SCHEME = /^[a-z][a-z0-9+.-]*:\/\//i;

/**
 * A "/" before an "@" belongs to a password only after the user name's ":", and not after a port's digits:
 * "rtsp://cam/live@main" and "http://cam:80/a@b" are paths that hold "@".
 */
export function couldBeUserInfo(text: string): boolean {
  const slash = text.indexOf("/");
  if (slash < 0) return true;
  const colon = text.indexOf(":");
  return colon >= 0 && colon < slash && !/^\d+$/.test(text.slice(colon + 1, slash));
}

/** Where the user information of `rest` (the text after "://") ends at its "@", or -1 without any. */
function userInfoEnd(rest: string): number {
  const at = (rest.split(/[?#]/, 1)[0] ?? "").lastIndexOf("@");
  return at >= 0 && couldBeUserInfo(rest.slice(0, at)) ? at : -1;
}

/** Takes the user information out of `text` (trimmed), percent-decoding the name and the password. */
export function splitUserInfo(text: string): SplitAddress {
  const trimmed = text.trim();
  const scheme = SCHEME.exec(trimmed)?.[0];
  if (!scheme) return { address: trimmed };
  const rest = trimmed.slice(scheme.length);
  const end = userInfoEnd(rest);
  if (end < 0) return { address: trimmed };
  return { address: scheme + rest.slice(end + 1), ...userAndPassword(rest.slice(0, end)) };
}
