// The native updater's two commands and its progress event.

import { commands, type UpdateProgress } from "@/native/bindings.gen";
import { listen } from "@/native/transport";

export const updater = {
  check: commands.updateCheck,
  install: commands.updateInstall,
  onProgress: (listener: (progress: UpdateProgress) => void) =>
    listen<UpdateProgress>("tessaron://update-progress", listener),
};
