// What keeps a cash drawer's settings from being saved.

import type { Drawer } from "@/domain/printing/config";

/** `needsPrinter` is the text that says a drawer has to hang on a printer. */
export function drawerProblems(set: Drawer | undefined, needsPrinter: string): string[] {
  return set && !set.printerId ? [needsPrinter] : [];
}
