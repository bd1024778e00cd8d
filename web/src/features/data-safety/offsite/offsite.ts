// What the Backup page and the schedule read and write.

import { unwrap } from "@/native/answer";
import {
  commands,
  type OffsiteArchive,
  type OffsiteDestination,
  type OffsiteStatus,
} from "@/native/bindings.gen";
import { type NativeQuery, reload } from "@/native/query";
import { getItem } from "@/native/store";

const PASSPHRASE_KEY = "backup_passphrase";

/** A run appends no event, so whoever has made one calls this. */
export const reloadOffsite = () => reload(["offsite"]);

export const statusQuery: NativeQuery<OffsiteStatus> = {
  key: ["offsite", "status"],
  read: () => unwrap(commands.offsiteStatus()),
};

export const archivesQuery: NativeQuery<OffsiteArchive[]> = {
  key: ["offsite", "archives"],
  read: () => unwrap(commands.offsiteListArchives()),
};

export function probeQuery(destination: OffsiteDestination): NativeQuery<null> {
  return { key: ["offsite", "probe", destination], read: () => unwrap(commands.offsiteProbe(destination)) };
}

export const hasPassphraseQuery: NativeQuery<boolean> = {
  key: ["offsite", "has-passphrase"],
  read: async () => (await storedPassphrase()) !== "",
};

/** Empty when this device holds none. */
export async function storedPassphrase(): Promise<string> {
  return (await getItem<string>(PASSPHRASE_KEY)) ?? "";
}

export async function storePassphrase(passphrase: string): Promise<void> {
  await unwrap(commands.storeSet({ key: PASSPHRASE_KEY, value: passphrase }));
}

export async function forgetPassphrase(): Promise<void> {
  await unwrap(commands.storeRemove(PASSPHRASE_KEY));
}
