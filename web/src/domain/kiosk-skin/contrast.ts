// Whether a skin's colours can be read: the WCAG ratio of each pair of ink and ground that the screens use.

import type { KioskSkinToken, KioskTheme } from "./limits";
import type { KioskSkin } from "./manifest";
import { refusal, type SkinRefusal } from "./refusals";

const KIOSK_CONTRAST_PAIRS: readonly [ink: KioskSkinToken, ground: KioskSkinToken, min: number][] = [
  ["text", "background", 4.5],
  ["text", "surface", 4.5],
  ["text", "surface-raised", 4.5],
  ["text-muted", "background", 4.5],
  ["text-muted", "surface", 4.5],
  ["text-muted", "surface-raised", 4.5],
  ["primary-contrast", "primary", 4.5],
  ["primary-contrast", "primary-strong", 4.5],
  ["primary", "background", 3],
];

/** The red, green and blue of a "#rgb", "#rrggbb" or "#rrggbbaa" colour, from 0 to 255; alpha is ignored. */
function hexChannels(colour: string): [number, number, number] | undefined {
  const digits = colour.replace(/^#/, "");
  const full =
    digits.length === 3 ? Array.from(digits, (digit) => digit + digit).join("") : digits.slice(0, 6);
  if (!/^[0-9a-f]{6}$/i.test(full)) return undefined;
  return [0, 2, 4].map((at) => Number.parseInt(full.slice(at, at + 2), 16)) as [number, number, number];
}

function luminance([red, green, blue]: readonly number[]): number {
  const linear = (channel = 0) => {
    const value = channel / 255;
    return value <= 0.03928 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

/** The WCAG contrast ratio of two colours given as channels, floored to two decimals. */
export function contrastRatio(one: readonly number[], other: readonly number[]): number {
  const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a) as [number, number];
  return Math.floor(((light + 0.05) / (dark + 0.05)) * 100 + 1e-9) / 100;
}

/** A theme's colour for a token: the skin's own, else the default skin's. */
function tokenColour(
  skin: KioskSkin,
  fallback: KioskSkin,
  theme: KioskTheme,
  token: KioskSkinToken,
): string | undefined {
  return skin.tokens?.[theme]?.[token] ?? fallback.tokens?.[theme]?.[token];
}

/** Each pair of the skin's colours that is too weak to read, as a refusal. */
export function contrastFailures(skin: KioskSkin, fallback: KioskSkin): SkinRefusal[] {
  const failures: SkinRefusal[] = [];
  for (const theme of skin.themes) {
    for (const [ink, ground, min] of KIOSK_CONTRAST_PAIRS) {
      const inkColour = tokenColour(skin, fallback, theme, ink);
      const groundColour = tokenColour(skin, fallback, theme, ground);
      const inkChannels = inkColour && hexChannels(inkColour);
      const groundChannels = groundColour && hexChannels(groundColour);
      if (!inkChannels || !groundChannels) continue;
      const ratio = contrastRatio(inkChannels, groundChannels);
      if (ratio < min)
        failures.push(refusal("contrast", { theme, ink, ground, inkColour, groundColour, ratio, min }));
    }
  }
  return failures;
}
