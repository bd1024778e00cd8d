// How a platform is named to staff.

import { t } from "@/i18n";
import { isPlatformId } from "./platforms";

/** The platform's display name; an id this till does not know, with its first letter upper-cased. */
export function platformLabel(platform: string): string {
  if (isPlatformId(platform)) return t(`tessaron.intake.platform.${platform}`);
  return platform.charAt(0).toUpperCase() + platform.slice(1);
}
