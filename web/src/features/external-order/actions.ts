// What the board does with a platform order: each is a command in the name of whoever stands at it, and on
// the master the intake engine carries it to the platform at once.

import { messageOf } from "@/base/errors";
import { deviceId, deviceRole } from "@/domain/device";
import { commandIds } from "@/domain/external-order/command-ids";
import { failureText, rejectionText } from "@/domain/failures";
import { useSession } from "@/domain/session";
import { submitAs, submitWithApproval } from "@/domain/submit";
import { t } from "@/i18n";
import { CommandError, unwrap } from "@/native/answer";
import { commands, type ExternalOrderView } from "@/native/bindings.gen";
import { nativeIntake } from "@/services/intake/intake-native";
import {
  type Asker,
  claimPicking,
  type Picking,
  releasePicking,
  requestAccept,
  requestReadySoon,
  requestReject,
  updatePicking,
} from "@/services/intake/intake-requests";
import { intakeEngine } from "@/services/intake/intake-service";
import { intakeStore } from "@/services/intake/intake-store";
import { DeliveryApiError } from "@/services/order-bridge/bridge-errors";

const isMaster = () => deviceRole() === "master";

/** Whoever acts at the board: this device, and the person signed in, else the front of house. */
export function asker(): Asker {
  return {
    deviceId: deviceId() || "master",
    staffId: useSession.getState().staff?.id ?? "front-of-house",
  };
}

/** An action's failure in words; a 404 says the platform no longer knows the order. */
export class ActionFailure extends Error {
  constructor(
    message: string,
    readonly disowned = false,
  ) {
    super(message);
  }
}

/** The words of a refusal that says the platform does not know the order. */
export const saysDisowned = (text: string) => /not[ _]found|\b404\b/i.test(text);

const disowned = (error: unknown) =>
  error instanceof DeliveryApiError && (error.status === 404 || error.code === "not_found");

/** The failure in the screen's language; whether the platform disowned the order is read from the wire's English. */
export function failure(error: unknown): ActionFailure {
  if (error instanceof ActionFailure) return error;
  const english = messageOf(error);
  return new ActionFailure(failureText(error, english), disowned(error) || saysDisowned(english));
}

async function run(work: () => Promise<unknown>): Promise<void> {
  try {
    await work();
  } catch (error) {
    throw failure(error);
  } finally {
    await intakeStore.refresh();
  }
}

/** On the master the engine decides at once and answers what the platform refused, if anything. */
async function decideNow(id: string) {
  if (!isMaster()) return;
  const refused = await intakeEngine.processDecision(id);
  if (refused) throw new ActionFailure(refused, saysDisowned(refused));
}

export const accept = (row: ExternalOrderView, prepTimeMinutes?: number) =>
  run(async () => {
    await requestAccept(nativeIntake, asker(), row.id, {
      ...(prepTimeMinutes !== undefined && { prepTimeMinutes }),
    });
    await decideNow(row.id);
  });

export const reject = (row: ExternalOrderView, reason: string) =>
  run(async () => {
    await requestReject(nativeIntake, asker(), row.id, reason);
    await decideNow(row.id);
  });

export const almostReady = (row: ExternalOrderView) =>
  run(async () => {
    await requestReadySoon(nativeIntake, asker(), row.id);
    if (isMaster()) await intakeEngine.processReadySoon(row.id);
  });

/**
 * Asks the platform to cancel an accepted order; a manager approves it where the person may not void. A refusal
 * goes to `onRefused`, in the screen's language.
 */
export async function cancelAccepted(
  row: ExternalOrderView,
  reason: string,
  onRefused: (message: string) => void,
): Promise<boolean> {
  const done = await submitWithApproval(
    "external_order.request_cancel",
    { externalOrderId: row.id, reason },
    t("tessaron.delivery.cancel_what"),
    {
      onRefused(rejection) {
        const { title, detail } = rejectionText(rejection);
        onRefused(detail ?? title);
        return true;
      },
    },
  );
  if (!done) return false;
  if (isMaster()) await intakeEngine.processCancel(row.id).catch(() => {});
  await intakeStore.refresh();
  return true;
}

/** Takes an order the platform does not know off the board; its local order is voided. Master only. */
export const removeDisowned = (row: ExternalOrderView) =>
  run(() =>
    submitAs(
      { staffId: "intake-bridge", deviceId: "master", commandId: commandIds.discard(row.id) },
      "external_order.cancel",
      { externalOrderId: row.id, reason: "discarded — service does not know this order" },
    ),
  );

/** The kitchen tickets of the order's local order. */
export async function ticketsOf(localOrderId: string) {
  const tickets = await unwrap(commands.getKdsTickets({ station: null, includeServed: true }));
  return tickets.filter((ticket) => ticket.orderId === localOrderId);
}

const OPEN_TICKET = (status: string) => status !== "ready" && status !== "served";

export type ReadyContext = { store: boolean; paidAtCounter: boolean };

/**
 * Marks an order ready from the board. With open tickets they are bumped and the watcher tells the platform;
 * with every ticket done the engine tells it now; with none the refusal says what to do instead.
 */
export const markReady = (row: ExternalOrderView, context: ReadyContext) =>
  run(async () => {
    if (!isMaster()) throw new ActionFailure(t("tessaron.delivery.ready_on_master"));
    if (!row.localOrderId) throw new ActionFailure(t("tessaron.delivery.no_local_order"));
    let tickets: Awaited<ReturnType<typeof ticketsOf>>;
    try {
      tickets = await ticketsOf(row.localOrderId);
    } catch {
      throw new ActionFailure(t("tessaron.delivery.tickets_unreadable"));
    }
    const open = tickets.filter((ticket) => OPEN_TICKET(ticket.status));
    if (open.length > 0) {
      for (const ticket of open) {
        await submitAs(
          {
            staffId: "front-of-house",
            deviceId: "master",
            commandId: commandIds.kitchenReady(row.id, ticket.id),
          },
          "ticket.bump",
          { ticketId: ticket.id, to: "ready" },
        );
      }
      return;
    }
    if (tickets.length > 0) return intakeEngine.markReady(row);
    const key = `${context.store ? "nothing_packed" : "nothing_cooked"}_${context.paidAtCounter ? "counter" : "platform"}`;
    throw new ActionFailure(t(`tessaron.delivery.${key}`));
  });

export const markPickedUp = (row: ExternalOrderView) => run(() => intakeEngine.markPickedUp(row));
export const markOutForDelivery = (row: ExternalOrderView) => run(() => intakeEngine.markOutForDelivery(row));
export const markDelivered = (row: ExternalOrderView) => run(() => intakeEngine.markDelivered(row));
export const notCollected = (row: ExternalOrderView) => run(() => intakeEngine.notCollected(row));

export const claim = (row: ExternalOrderView, takeover = false) =>
  run(() => claimPicking(nativeIntake, asker(), row.id, takeover));
export const release = (row: ExternalOrderView) => run(() => releasePicking(nativeIntake, asker(), row.id));

/** Sends the whole picking so far; a refusal is told in the engine's words. */
export async function sendPicking(row: ExternalOrderView, picking: Picking): Promise<void> {
  try {
    await updatePicking(nativeIntake, asker(), row.id, picking);
  } catch (error) {
    throw new ActionFailure(
      error instanceof CommandError ? failureText(error) : t("tessaron.delivery.picking_not_written"),
    );
  } finally {
    await intakeStore.refresh();
  }
}
