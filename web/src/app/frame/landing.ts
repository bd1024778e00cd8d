// Where someone lands who has just signed in.

/** The screen that a path belongs to: its own entry's path, or the nearest entry above it ("/inventory/7"). */
function entryOf(pathname: string, paths: readonly string[]): string | undefined {
  const owning = paths.filter(
    (path) => pathname === path || (path !== "/" && pathname.startsWith(`${path}/`)),
  );
  return owning.sort((first, second) => second.length - first.length)[0];
}

/**
 * Where to send someone who has just signed in on `pathname`: nowhere while the screen it shows is one that
 * their role opens (`theirs`, whether or not its module is on, which the screen itself explains), or belongs to
 * no entry at all; else the first of those `offered` to them, so that nobody starts their shift in front of a
 * lock left by the one before them.
 */
export function landingPath(
  pathname: string,
  declared: readonly string[],
  theirs: readonly string[],
  offered: readonly string[],
): string | undefined {
  const current = entryOf(pathname, declared);
  if (current === undefined || theirs.includes(current)) return undefined;
  return offered[0];
}
