// The native updater's two commands and its progress event.

import type { Answer, CommandFailure } from "@/native/bindings.gen";
import { invoke, listen } from "@/native/transport";
import { wrap } from "@/native/wrap";

export interface UpdateCheck {
  currentVersion: string;
  available: string | null;
  notes: string | null;
  publishedAt: string | null;
  endpoint: string;
}

export type UpdateProgress =
  { phase: "downloading"; downloaded: number; total: number | null } | { phase: "installing" };

export const updater = {
  check: (endpoint: string | null): Promise<Answer<UpdateCheck, CommandFailure>> =>
    wrap(invoke("update_check", { endpoint })),
  install: (): Promise<Answer<null, CommandFailure>> => wrap(invoke("update_install")),
  onProgress: (listener: (progress: UpdateProgress) => void) =>
    listen<UpdateProgress>("tessaron://update-progress", listener),
};
