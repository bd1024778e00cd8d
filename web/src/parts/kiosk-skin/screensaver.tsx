// The idle screen's screensaver: pictures and films that cross-fade, washed with the skin's background unless the
// overlay is minimal. A slide that fails is skipped from then on; films play muted and inline, never when still
// or when the device prefers less motion, and only in an encoding the device plays.

import { useEffect, useMemo, useState } from "react";
import type { SkinMotion } from "@/domain/kiosk-skin";
import { cn, useMediaQuery } from "@/ui";

export type Slide =
  | { kind: "picture"; url: string; seconds: number; motion: SkinMotion }
  | { kind: "film"; sources: { url: string; type: string }[] };

const FADE_MS = 1200;
/** Slides that failed once, skipped for as long as the application runs. */
const failed = new Set<string>();

const slideKey = (slide: Slide) => (slide.kind === "picture" ? slide.url : (slide.sources[0]?.url ?? ""));

function playable(slide: Slide): boolean {
  if (slide.kind === "picture") return true;
  const video = document.createElement("video");
  if (slide.sources.some(({ type }) => video.canPlayType(type) !== "")) return true;
  console.info(
    `kiosk screensaver: this device plays none of ${slide.sources.map(({ type }) => type).join(", ")}`,
  );
  return false;
}

interface ScreensaverProps {
  slides: readonly Slide[];
  still: boolean;
  imageSeconds: number | null;
  /** The share of the background laid over the slides; none shows them unwashed. */
  wash: number | undefined;
}

export function Screensaver({ slides, still, imageSeconds, wash }: ScreensaverProps) {
  const reduced = useMediaQuery("(prefers-reduced-motion: reduce)");
  const [, setFailures] = useState(0);
  const shown = useMemo(
    () =>
      slides.filter(
        (slide) =>
          !failed.has(slideKey(slide)) &&
          (slide.kind === "picture" || (!still && !reduced && playable(slide))),
      ),
    [slides, still, reduced],
  );
  const [index, setIndex] = useState(0);
  const current = shown[index % Math.max(shown.length, 1)];
  const advance = () => setIndex((at) => (at + 1) % Math.max(shown.length, 1));

  useEffect(() => {
    if (current?.kind !== "picture" || still || shown.length < 2) return;
    const timer = setTimeout(advance, (imageSeconds ?? current.seconds) * 1000);
    return () => clearTimeout(timer);
  });

  const fail = (slide: Slide) => {
    console.info(`kiosk screensaver: skipped a ${slide.kind}`);
    failed.add(slideKey(slide));
    setFailures((count) => count + 1);
  };

  return (
    <div aria-hidden className="pointer-events-none absolute inset-0 overflow-hidden">
      {shown.map((slide, at) => {
        const active = slide === current;
        const motion = slide.kind === "picture" && active && !still && !reduced ? slide.motion : "none";
        return (
          <div
            key={slideKey(slide)}
            className={cn(
              "absolute inset-0 transition-opacity ease-in-out",
              active ? "opacity-100" : "opacity-0",
            )}
            style={{ transitionDuration: `${FADE_MS}ms` }}
          >
            {slide.kind === "picture" ? (
              <img
                alt=""
                src={slide.url}
                onError={() => fail(slide)}
                data-motion={motion}
                className="kiosk-slide size-full object-cover"
                style={
                  motion === "none"
                    ? undefined
                    : { animationDuration: `${(imageSeconds ?? slide.seconds) + 2}s` }
                }
              />
            ) : (
              active && (
                <video
                  className="size-full object-cover"
                  autoPlay
                  muted
                  playsInline
                  disablePictureInPicture
                  loop={shown.length === 1}
                  onEnded={advance}
                  onError={() => fail(slide)}
                  data-film={at}
                >
                  {slide.sources.map(({ url, type }) => (
                    <source key={url} src={url} type={type} />
                  ))}
                </video>
              )
            )}
          </div>
        );
      })}
      {wash !== undefined && (
        <div className="absolute inset-0 bg-app-bg" style={{ opacity: wash }} data-slot="screensaver-wash" />
      )}
    </div>
  );
}
