/** The splash of `index.html` stays up while anything holds it, and is then faded out for good. */

import { sleep } from "@/base/sleep";

const OUT_CLASS = "boot-splash--out";
const FADE_MS = 250;
const IMAGE_WAIT_MS = 400;
const LONGEST_INTRO_WAIT_MS = 300;

let holds = 0;
let releasing = false;

const splashElement = () => document.getElementById("boot-splash");

/** Where the boot's label goes, while there is a splash. */
export function splashStatusBox(): Element | null {
  return splashElement()?.querySelector(".boot-splash__status") ?? null;
}

/** Keeps the splash up until the answered function is called. */
export function holdBootSplash(): () => void {
  holds += 1;
  splashElement()?.classList.remove(OUT_CLASS);
  return () => {
    holds -= 1;
    queueMicrotask(releaseBootSplash);
  };
}

async function screenImagesDecoded() {
  const images = [...document.querySelectorAll<HTMLImageElement>("#root img")];
  await Promise.race([Promise.allSettled(images.map((image) => image.decode())), sleep(IMAGE_WAIT_MS)]);
}

/** An intro that is all but over may finish; one that has far to go does not hold the till back. */
async function introFinished(splash: HTMLElement) {
  if (matchMedia("(prefers-reduced-motion: reduce)").matches) return;
  const restMs = Number(splash.dataset.t0) + Number(splash.dataset.introMs) - performance.now();
  if (restMs > 0 && restMs <= LONGEST_INTRO_WAIT_MS) await sleep(restMs);
}

export async function releaseBootSplash(): Promise<void> {
  const splash = splashElement();
  if (holds > 0 || releasing || !splash) return;

  releasing = true;
  await screenImagesDecoded();
  await introFinished(splash);
  if (holds === 0) {
    splash.classList.add(OUT_CLASS);
    performance.mark("splash-released");
    await sleep(FADE_MS);
  }
  releasing = false;

  if (splash.classList.contains(OUT_CLASS)) splash.remove();
  // A hold that came and went during the fade found this release in its way.
  else await releaseBootSplash();
}
