// Who is signed in at this window and what they may do. The engine resolves permissions; this only asks.

import { create } from "zustand";
import { unwrap } from "@/native/answer";
import { commands, type Permission, type PinVerdict, type StaffView } from "@/native/bindings.gen";
import { reportPresence } from "@/native/lifecycle";
import { logger } from "@/native/log";
import { getItem, removeItem, setItem } from "@/native/store";
import { sha256Hex } from "./digest";

const ACTIVE_STAFF_KEY = "active_staff_id";

interface SignInState {
  staff: StaffView | undefined;
  /** Absent until they have been loaded. */
  permissions: readonly Permission[] | undefined;
  locked: boolean;
}

const SIGNED_OUT: SignInState = { staff: undefined, permissions: undefined, locked: false };

export const useSession = create<SignInState>(() => SIGNED_OUT);

export async function login(staff: StaffView): Promise<void> {
  useSession.setState({ ...SIGNED_OUT, staff });
  reportPresence(staff.id);
  await Promise.all([setItem(ACTIVE_STAFF_KEY, staff.id), refreshSession()]);
}

export async function logout(): Promise<void> {
  useSession.setState(SIGNED_OUT);
  reportPresence(null);
  await removeItem(ACTIVE_STAFF_KEY);
}

export function lock() {
  useSession.setState({ locked: true });
}

export function unlock() {
  useSession.setState({ locked: false });
}

/** Reads the signed-in person's name, role and permissions again. A failure changes nothing. */
export async function refreshSession(): Promise<void> {
  const signedIn = useSession.getState().staff;
  if (!signedIn) return;
  try {
    const [permissions, roster] = await Promise.all([
      unwrap(commands.getPermissions(signedIn.id)),
      unwrap(commands.getStaff()),
    ]);
    if (useSession.getState().staff?.id !== signedIn.id) return;
    useSession.setState({ permissions, staff: roster.find(({ id }) => id === signedIn.id) ?? signedIn });
  } catch (error) {
    logger.warn("permissions not loaded", error);
  }
}

/** Signs in again whoever was signed in when the application last ran. */
export async function restoreSignedInStaff(): Promise<void> {
  const staffId = await getItem<string>(ACTIVE_STAFF_KEY);
  if (!staffId) return;
  const roster = await unwrap(commands.getStaff()).catch(() => []);
  const member = roster.find(({ id, active }) => id === staffId && active);
  await (member ? login(member) : removeItem(ACTIVE_STAFF_KEY));
}

export function can(permission: Permission): boolean {
  return useSession.getState().permissions?.includes(permission) ?? false;
}

/** Whether the signed-in person holds any one of the permissions. */
export function useCan(...permissions: Permission[]): boolean {
  return useSession(() => permissions.some(can));
}

export function useSignedInStaff(): StaffView | undefined {
  return useSession((session) => session.staff);
}

/** What is sent in place of a PIN, which never leaves the page. */
export function pinProof(pin: string): Promise<string> {
  return sha256Hex(new TextEncoder().encode(pin));
}

/** Whether `pin` is the PIN of one of the staff, as the native side judges it. */
export async function verifyPin(staffId: string, pin: string): Promise<PinVerdict> {
  return unwrap(commands.verifyStaffPin({ staffId, pinProof: await pinProof(pin) }));
}
