// Which languages have their texts here: a folder under `locales/` per language, found when the bundle is built.

const translations = import.meta.glob(["./locales/*/*.json", "!./locales/en/*"]);

/** The codes of the folders under `locales/`, English among them. */
export const TEXT_FOLDERS: ReadonlySet<string> = new Set([
  "en",
  ...Object.keys(translations).map((path) => path.split("/")[2] ?? ""),
]);
