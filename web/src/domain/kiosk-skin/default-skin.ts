// The skin every kiosk wears until the venue installs its own. It passes the same readers as any package; should
// it ever fail them, the build is broken, and this module says why at once.

import evening from "./default/evening.svg?url";
import filmMp4 from "./default/film.mp4?url";
import filmWebm from "./default/film.webm?url";
import morning from "./default/morning.svg?url";
import { stylesheet } from "./default/stylesheet";
import { type KioskSkin, readKioskSkin } from "./manifest";
import { readKioskStylesheet } from "./stylesheet";

const manifest = {
  contract: 1,
  id: "tessaron",
  name: "Tessaron",
  themes: ["light", "dark"],
  radius: "md",
  tokens: {
    light: {
      background: "#F7F4EE",
      surface: "#FCFAF6",
      "surface-raised": "#FFFFFF",
      text: "#2A2E2B",
      "text-muted": "#5F625E",
      border: "#E4DACB",
      primary: "#9A5E43",
      "primary-strong": "#85503A",
      "primary-contrast": "#F7F4EE",
      accent: "#B97B5A",
    },
    dark: {
      background: "#1F2220",
      surface: "#2A2E2B",
      "surface-raised": "#353A37",
      text: "#F7F4EE",
      "text-muted": "#B3B0A8",
      border: "#3F4441",
      primary: "#D6A287",
      "primary-strong": "#CF9678",
      "primary-contrast": "#2A2E2B",
      accent: "#B97B5A",
    },
  },
  stylesheet: "skin.css",
  screensaver: {
    overlay: "full",
    items: [
      { image: "morning.svg", seconds: 8, motion: "zoom-in" },
      { video: "film.webm", videoAlt: "film.mp4" },
      { image: "evening.svg", seconds: 8, motion: "drift" },
    ],
  },
};

function built(): { skin: KioskSkin; css: string } {
  const skin = readKioskSkin(manifest);
  if (!skin.ok) throw new Error(`the default kiosk skin does not read: ${JSON.stringify(skin.refusal)}`);
  const css = readKioskStylesheet(stylesheet, skin.value.id);
  if (!css.ok)
    throw new Error(`the default kiosk skin's stylesheet does not read: ${JSON.stringify(css.refusals)}`);
  return { skin: skin.value, css: css.css };
}

const { skin, css } = built();

export const DEFAULT_KIOSK_SKIN: KioskSkin = skin;
/** The default skin's stylesheet, already scoped. */
export const DEFAULT_KIOSK_SKIN_CSS: string = css;
/** The default skin's own files, by their paths in its manifest. */
export const DEFAULT_KIOSK_SKIN_FILES: ReadonlyMap<string, string> = new Map([
  ["morning.svg", morning],
  ["evening.svg", evening],
  ["film.webm", filmWebm],
  ["film.mp4", filmMp4],
]);
