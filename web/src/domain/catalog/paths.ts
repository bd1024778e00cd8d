// Ways into the catalog editor from other screens.

import { settingsPath } from "../settings-page";

/** Opens the editor with its import dialog up. */
export const CATALOG_IMPORT_PATH = `${settingsPath("catalog")}?import`;
