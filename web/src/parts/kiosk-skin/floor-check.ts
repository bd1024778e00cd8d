// The floor check of a package that has been read: the skin in each of its themes against the default skin.

import { floorRefusal, type PackageRead, type SkinRefusal, wornFromPackage } from "@/domain/kiosk-skin";
import { runFloorCheck } from "./floor-walk";
import { defaultLook, lookOf } from "./look";

const STILL = { mode: "still", overlay: "skin", imageSeconds: null } as const;

export async function checkPackageFloor(read: Extract<PackageRead, { ok: true }>): Promise<SkinRefusal[]> {
  const worn = wornFromPackage(read);
  try {
    const looks = read.skin.themes.map((theme) => lookOf(worn, theme === "dark", STILL));
    return (await runFloorCheck(looks, defaultLook())).map(floorRefusal);
  } finally {
    for (const url of worn.files.values()) URL.revokeObjectURL(url);
  }
}
