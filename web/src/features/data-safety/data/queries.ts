import { unwrap } from "@/native/answer";
import { type BackupFile, commands, type DatabaseStats, type Outstanding } from "@/native/bindings.gen";
import type { NativeQuery } from "@/native/query";

/** Measuring reads the whole log, so it does not follow every sale. */
export const statsQuery: NativeQuery<DatabaseStats> = {
  key: ["database", "stats"],
  read: () => unwrap(commands.databaseStats()),
};

export const outstandingQuery: NativeQuery<Outstanding> = {
  key: ["database", "outstanding"],
  read: () => unwrap(commands.outstandingWork()),
  refreshMs: 5_000,
};

export const backupsQuery: NativeQuery<BackupFile[]> = {
  key: ["database", "backups"],
  read: () => unwrap(commands.listBackups()),
};
