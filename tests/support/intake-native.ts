// A stand-in for the native side of the order intake: the settings, the device store, the platform orders and
// their local orders, with a command log. It keeps to the engine's rules that the intake relies on (a command id
// runs once, a received order is received once, a decision waits while one is on its way, an order is accepted
// or rejected only while it is pending) and records every command it is sent.

import { CommandError } from "@/native/answer";
import type {
  Command,
  Event,
  ExternalOrderReceivePayload,
  ExternalOrderView,
  OrderView,
  StockUnitView,
  SubmitOutcome,
} from "@/native/bindings.gen";
import type { SettingDeclaration } from "@/native/settings";
import type { IntakeNative } from "../../web/src/services/intake/intake-native";
import type { DeviceCredential } from "../../web/src/services/order-bridge/device-session";

export interface LocalOrder {
  status: string;
  paidMinor: number;
  totalMinor: number;
}

type Payload = Record<string, unknown>;

export class FakeIntakeNative implements IntakeNative {
  readonly commands: Command[] = [];
  readonly settings = new Map<string, string>();
  readonly entries = new Map<string, unknown>();
  readonly rows = new Map<string, ExternalOrderView>();
  readonly localOrders = new Map<string, LocalOrder>();
  readonly catalogs = new Map<string, string>();
  stockRows: StockUnitView[] = [];
  deviceCredential: DeviceCredential | undefined;
  private readonly outcomes = new Map<string, SubmitOutcome>();
  private readonly refusals: { type: string; message: string }[] = [];

  constructor(settings: Record<string, unknown> = {}) {
    for (const [key, value] of Object.entries(settings)) this.setSetting(key, value);
  }

  setSetting(key: string, value: unknown): void {
    this.settings.set(key, typeof value === "string" ? value : JSON.stringify(value));
  }

  /** The next command of this type is refused with the message. */
  refuseNext(type: string, message: string): void {
    this.refusals.push({ type, message });
  }

  /** The commands sent of one type, their payloads in order. */
  sent(type: string): Payload[] {
    return this.commands
      .filter((command) => command.type === type)
      .map((command) => command.payload as Payload);
  }

  /** A row as if the order had been received before; its receive command has run. */
  received(
    payload: ExternalOrderReceivePayload,
    changes: Partial<ExternalOrderView> = {},
  ): ExternalOrderView {
    const row = { ...rowOf(payload, new Date().toISOString()), ...changes };
    this.rows.set(row.id, row);
    this.outcomes.set(`extord-recv-${row.id}`, { events: [], duplicate: false, bufferedLocalOrderId: null });
    return row;
  }

  async submit(command: Command): Promise<SubmitOutcome> {
    this.commands.push(command);
    const first = this.outcomes.get(command.commandId);
    if (first) return { ...first, duplicate: true };
    const refusal = this.refusals.findIndex((entry) => entry.type === command.type);
    if (refusal >= 0) throw refused(this.refusals.splice(refusal, 1)[0]?.message ?? "");
    this.apply(command);
    const outcome: SubmitOutcome = {
      events: [{ type: command.type, commandId: command.commandId } as unknown as Event],
      duplicate: false,
      bufferedLocalOrderId: null,
    };
    this.outcomes.set(command.commandId, outcome);
    return outcome;
  }

  /** How often the orders that have ended were read with the rest. */
  handledReads = 0;

  async externalOrders(includeHandled: boolean) {
    if (includeHandled) this.handledReads += 1;
    return [...this.rows.values()].filter((row) => includeHandled || row.status === "pending").map(copy);
  }

  async liveExternalOrders() {
    return [...this.rows.values()]
      .filter(
        (row) =>
          row.status === "pending" || (row.status === "accepted" && row.lastSyncedState !== "completed"),
      )
      .map(copy);
  }

  async externalOrder(id: string) {
    const row = this.rows.get(id);
    return row && copy(row);
  }

  async externalOrderOfLocal(localOrderId: string) {
    const row = [...this.rows.values()].find((candidate) => candidate.localOrderId === localOrderId);
    return row && copy(row);
  }

  async order(localOrderId: string) {
    const order = this.localOrders.get(localOrderId);
    return order && ({ id: localOrderId, ...order } as unknown as OrderView);
  }

  async setting({ key }: SettingDeclaration) {
    return this.settings.get(key);
  }

  async saveSettings(entries: [string, string][]) {
    for (const [key, text] of entries) this.settings.set(key, text);
  }

  async catalog(brand: string) {
    return this.catalogs.get(brand);
  }

  async stock() {
    return this.stockRows;
  }

  async credential() {
    return this.deviceCredential;
  }

  async deviceEntry(key: string) {
    return this.entries.get(key);
  }

  async setDeviceEntry(key: string, value: unknown) {
    this.entries.set(key, structuredClone(value));
  }

  async removeDeviceEntry(key: string) {
    this.entries.delete(key);
  }

  private apply({ type, payload, commandId, staffId, deviceId, issuedAt }: Command): void {
    const body = payload as Payload;
    const id = String(body.externalOrderId ?? "");
    const row = this.rows.get(id);
    const need = (condition: boolean, message: string) => {
      if (!condition) throw refused(message);
    };
    switch (type) {
      case "external_order.receive": {
        need(!row, "external order already received");
        const order = payload as ExternalOrderReceivePayload;
        const books = this.settings.get("venue.currency");
        need(!books || !order.currency || order.currency === books, "order is priced in another currency");
        this.rows.set(order.externalOrderId, rowOf(order, issuedAt));
        return;
      }
      case "external_order.request_decision":
        need(
          row?.status === "pending" && !(row.decisionRequest && !row.decisionRequest.error),
          "already decided",
        );
        (row as ExternalOrderView).decisionRequest = {
          requestId: commandId,
          action: String(body.action),
          decisionPoint: String(body.decisionPoint),
          prepTimeMinutes: (body.prepTimeMinutes as number | undefined) ?? null,
          reason: (body.reason as string | undefined) ?? null,
          requestedBy: staffId,
          deviceId,
          error: null,
        };
        return;
      case "external_order.decision_failed":
        need(row?.decisionRequest?.requestId === body.requestId, "decision request is no longer pending");
        Object.assign((row as ExternalOrderView).decisionRequest as object, { error: String(body.error) });
        return;
      case "external_order.accept": {
        need(row?.status === "pending", "order is not pending");
        const accepted = row as ExternalOrderView;
        accepted.status = "accepted";
        accepted.localOrderId = `local-${id}`;
        accepted.acceptedAt = issuedAt;
        accepted.prepTimeMinutes = (body.prepTimeMinutes as number | undefined) ?? null;
        this.localOrders.set(accepted.localOrderId, {
          status: "open",
          paidMinor: 0,
          totalMinor: accepted.totalMinor,
        });
        return;
      }
      case "external_order.reject":
        need(row?.status === "pending", "order is not pending");
        (row as ExternalOrderView).status = "rejected";
        return;
      case "external_order.cancel":
        need(row?.status === "pending" || row?.status === "accepted", "order has ended");
        (row as ExternalOrderView).status = "cancelled";
        (row as ExternalOrderView).endReason = String(body.reason ?? "");
        return;
      case "external_order.status_sync":
        need(row !== undefined, "no such order");
        (row as ExternalOrderView).lastSyncedState = String(body.state);
        return;
      case "external_order.courier_assign":
        need(row !== undefined, "no such order");
        Object.assign(row as ExternalOrderView, {
          courierName: body.courierName ?? row?.courierName ?? null,
          courierPhone: body.courierPhone ?? row?.courierPhone ?? null,
          courierEtaAt: body.courierEtaAt ?? row?.courierEtaAt ?? null,
        });
        return;
      case "tender.apply": {
        const order = this.localOrders.get(String(body.orderId));
        need(order?.status === "open", "order is not open");
        (order as LocalOrder).paidMinor += Number(body.amountMinor);
        return;
      }
      case "order.close": {
        const order = this.localOrders.get(String(body.orderId));
        need(order !== undefined && order.paidMinor >= order.totalMinor, "order is not paid");
        (order as LocalOrder).status = "closed";
        return;
      }
      default:
        return;
    }
  }
}

function refused(message: string): CommandError {
  return new CommandError({ kind: "rejected", rejection: { code: "ILLEGAL_STATE", message } } as never);
}

const copy = (row: ExternalOrderView): ExternalOrderView => structuredClone(row);

function rowOf(order: ExternalOrderReceivePayload, receivedAt: string): ExternalOrderView {
  return {
    id: order.externalOrderId,
    platform: order.platform,
    displayCode: order.displayCode ?? null,
    brand: order.brand ?? "",
    bridgeVenueId: order.bridgeVenueId ?? null,
    status: "pending",
    pickedDeltaMinor: null,
    acceptDeadline: order.acceptDeadline ?? null,
    scheduledFor: order.scheduledFor ?? null,
    readyBy: order.readyBy ?? null,
    acceptedAt: null,
    prepTimeMinutes: null,
    prepLeadMinutes: null,
    paymentType: order.paymentType,
    customerName: order.customerName ?? null,
    customerPhone: order.customerPhone ?? null,
    customerNote: order.customerNote ?? null,
    deliveredBy: order.deliveredBy ?? null,
    deliveryAddress: order.deliveryAddress ?? null,
    platformBrand: order.platformBrand ?? null,
    isTest: order.isTest === true,
    remake: order.remake ?? null,
    totalMinor: order.totalMinor,
    itemsTotalMinor: order.itemsTotalMinor ?? null,
    feesMinor: order.feesMinor ?? null,
    promotions: { state: "notReported" },
    localOrderId: null,
    receivedAt,
    lastSyncedState: null,
    stateHistory: [],
    courierName: null,
    courierPhone: null,
    courierEtaAt: null,
    endReason: null,
    updatedAt: receivedAt,
    localOrderNumber: null,
    orderType: order.orderType,
    items: order.items,
    picking: null,
  };
}
