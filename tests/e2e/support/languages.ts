// A front end built with texts of languages that the tree does not have yet, as a translator's folder would add.

import { cpSync, mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { build } from "vite";
import { ROOT } from "./host.ts";

type Texts = { [key: string]: string | Texts };

/**
 * Builds the front end of the tree with `languages` added, a folder of files for each code, and answers the folder
 * of the bundle. The copy stays inside the tree, so that its imports find the tree's packages.
 */
export async function frontEndWith(languages: Record<string, Record<string, Texts>>): Promise<string> {
  mkdirSync(join(ROOT, ".cache"), { recursive: true });
  const place = mkdtempSync(join(ROOT, ".cache/texts-"));
  const web = join(place, "web");
  cpSync(join(ROOT, "web"), web, {
    recursive: true,
    filter: (path) => !path.startsWith(join(ROOT, "web/dist")),
  });
  for (const [language, files] of Object.entries(languages)) {
    const folder = join(web, "src/i18n/locales", language);
    mkdirSync(folder, { recursive: true });
    for (const [file, texts] of Object.entries(files))
      writeFileSync(join(folder, file), JSON.stringify(texts));
  }
  const out = join(place, "dist");
  await build({
    configFile: join(ROOT, "vite.config.ts"),
    root: web,
    resolve: { alias: { "@": join(web, "src") } },
    build: { outDir: out, emptyOutDir: true },
    logLevel: "warn",
  });
  return out;
}
