// Keeping a kiosk's film store in step with the installed skins.

import { filmStore } from "./film-store";
import { installedSkins, namedFilms } from "./installed";

let running: Promise<void> | undefined;

async function bringFilms(): Promise<void> {
  const wanted = namedFilms(installedSkins());
  if (wanted.length === 0) {
    await filmStore.prune([]);
    return;
  }
  const held = await filmStore.held(wanted);
  for (const sha of wanted) {
    if (held.has(sha)) continue;
    // False while the master cannot be reached: the next run asks again.
    await filmStore.fetch(sha).catch(() => false);
  }
  await filmStore.prune(wanted);
}

/** Makes this device hold every film of every installed skin, and no other. One run at a time. */
export function ensureKioskMedia(): Promise<void> {
  running ??= bringFilms().finally(() => {
    running = undefined;
  });
  return running;
}
