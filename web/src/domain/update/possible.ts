// Whether this build can update itself. One made without a maker's key trusts no update at all: nothing checks,
// offers or installs one, and a newer package installed with apt is how it moves on.

import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { type NativeQuery, queryClient, useNative } from "@/native/query";

export const updatePossibleQuery: NativeQuery<boolean> = {
  key: ["update", "possible"],
  read: () => unwrap(commands.updatePossible()),
};

/** Undefined until the build has said; a failed read counts as no. */
export function useUpdatePossible(): boolean | undefined {
  const { data, error } = useNative(updatePossibleQuery);
  return error ? false : data;
}

/** For what runs outside a screen. */
export async function isUpdatePossible(): Promise<boolean> {
  return queryClient
    .fetchQuery({ queryKey: updatePossibleQuery.key, queryFn: updatePossibleQuery.read, staleTime: Infinity })
    .catch(() => false);
}
