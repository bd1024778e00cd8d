// The Revenue Service account of this device: kept in the device's secret store, never replicated, and never
// shown after it is stored but for the user name and the taxpayer number.

import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";

const CREDENTIAL_KEY = "b2b_credential";
const TEST_RESULT_KEY = "b2b_test_result";

export interface B2bCredential {
  su: string;
  sp: string;
  unId: string;
  tin: string;
}

/** A stored value as a credential; none for a value that does not read as one. */
function readCredential(stored: unknown): B2bCredential | undefined {
  let value = stored;
  if (typeof value === "string") {
    if (value.trim() === "") return undefined;
    try {
      value = JSON.parse(value);
    } catch {
      return undefined;
    }
  }
  if (typeof value !== "object" || value === null) return undefined;
  const { su, sp, unId, tin } = value as Record<string, unknown>;
  if (typeof su !== "string" || typeof sp !== "string") return undefined;
  return { su, sp, unId: typeof unId === "string" ? unId : "", tin: typeof tin === "string" ? tin : "" };
}

/** Tested: the service told its internal id and taxpayer number. */
export function isCredentialComplete({ su, sp, unId, tin }: B2bCredential): boolean {
  return su.trim() !== "" && sp !== "" && unId !== "" && tin !== "";
}

export async function loadCredential(): Promise<B2bCredential | undefined> {
  return readCredential(await unwrap(commands.storeGet(CREDENTIAL_KEY)));
}

/** Stored as the text of a JSON object, like every other credential of the device. */
export async function storeCredential(credential: B2bCredential): Promise<void> {
  await unwrap(commands.storeSet({ key: CREDENTIAL_KEY, value: JSON.stringify(credential) }));
}

export async function forgetCredential(): Promise<void> {
  await unwrap(commands.storeRemove(CREDENTIAL_KEY));
  await unwrap(commands.storeRemove(TEST_RESULT_KEY));
}

export async function loadTestResult(): Promise<string | undefined> {
  const stored = await unwrap(commands.storeGet(TEST_RESULT_KEY));
  return typeof stored === "string" && stored !== "" ? stored : undefined;
}

export async function storeTestResult(text: string | undefined): Promise<void> {
  await unwrap(
    text === undefined
      ? commands.storeRemove(TEST_RESULT_KEY)
      : commands.storeSet({ key: TEST_RESULT_KEY, value: text }),
  );
}
