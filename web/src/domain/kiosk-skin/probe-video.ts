// A film's length and frame, read from its metadata in a muted, hidden video element that never plays.

import type { FilmFacts } from "./package";

const PROBE_MS = 8000;

export function probeVideo(
  bytes: Uint8Array<ArrayBuffer>,
  contentType: string,
): Promise<FilmFacts | undefined> {
  const video = document.createElement("video");
  if (video.canPlayType(contentType) === "") return Promise.resolve(undefined);
  const url = URL.createObjectURL(new Blob([bytes], { type: contentType }));
  return new Promise<FilmFacts | undefined>((resolve) => {
    const done = (facts: FilmFacts | undefined) => {
      clearTimeout(timer);
      video.removeAttribute("src");
      video.load();
      URL.revokeObjectURL(url);
      resolve(facts);
    };
    const timer = setTimeout(() => done(undefined), PROBE_MS);
    video.muted = true;
    video.preload = "metadata";
    video.onloadedmetadata = () => {
      const seconds = video.duration;
      const facts = { seconds, width: video.videoWidth, height: video.videoHeight };
      done(Number.isFinite(seconds) && facts.width > 0 ? facts : undefined);
    };
    video.onerror = () => done(undefined);
    video.src = url;
  });
}
