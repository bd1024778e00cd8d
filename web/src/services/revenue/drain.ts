// The master's drain of the tax-document ledger: about once a minute it claims the due documents, saves and
// issues each at the Revenue Service, and asks the service what became of the recently issued ones.

import { type DocumentDraft, parseDraft } from "@/domain/b2b/drafts";
import { isB2bInForce, readB2bSettings } from "@/domain/b2b/settings";
import { useDeviceStore } from "@/domain/device";
import { type Answer, type B2bDocumentRow, commands } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { oneAtATime, useDrainOnMaster } from "../outbox-drain";
import { loadCredential } from "./credential";
import {
  type B2bService,
  type FailureKind,
  makeB2bService,
  type ServiceOptions,
  type ServiceResult,
} from "./service";

const B2B_LEDGER_EVENT = "tessaron://b2b-ledger";

const BATCH = 3;
const RECONCILE_DAYS = 30;
const RECONCILE_LIMIT = 10;

/** Tells every open document list to read the ledger again. */
export function announceLedgerChange(): void {
  window.dispatchEvent(new Event(B2B_LEDGER_EVENT));
}

export function onB2bLedgerChanged(reload: () => void): () => void {
  window.addEventListener(B2B_LEDGER_EVENT, reload);
  return () => window.removeEventListener(B2B_LEDGER_EVENT, reload);
}

const succeeded = async (answer: Promise<Answer<unknown>>) => (await answer).status === "ok";

function fail(id: string, message: string, kind: FailureKind) {
  return succeeded(commands.b2bMarkFailed({ id, error: message, classification: kind }));
}

/** Reports a failed call; answers the value of a successful one. */
async function settled<T>(row: B2bDocumentRow, result: ServiceResult<T>): Promise<T | undefined> {
  if (result.ok) return result.value;
  await fail(row.id, result.message, result.kind);
  return undefined;
}

/**
 * A waybill that was drafted before this claim may have been sent already, its answer lost: the service is
 * asked first, and one that it holds as issued is marked so instead of being sent again (which it refuses).
 */
async function alreadySent(service: B2bService, row: B2bDocumentRow, rsgeId: string) {
  const read = await settled(row, await service.readWaybill(rsgeId));
  if (!read) return "unknown" as const;
  if (read.serviceStatus === -1 || read.serviceStatus === -2) {
    await fail(row.id, "the waybill was deleted or cancelled at the Revenue Service", "rejected");
    return "unknown" as const;
  }
  if (read.serviceStatus !== undefined && read.serviceStatus !== 0) {
    await commands.b2bMarkIssued({ id: row.id, rsgeNumber: read.number });
    return "sent" as const;
  }
  return "not_sent" as const;
}

/** Moves one claimed row as far as it goes; answers whether anything was reported. */
async function processRow(service: B2bService, row: B2bDocumentRow): Promise<boolean> {
  const draft: DocumentDraft | undefined = parseDraft(row.draft);
  if (!draft) {
    await fail(row.id, "the stored draft could not be read", "rejected");
    return true;
  }
  let status = row.status;
  let rsgeId = row.rsgeId;
  const claimedDrafted = status === "drafted";

  if (status === "queued") {
    const buyerTin = draft.buyerTin ?? "";
    if (!row.buyerVerified && buyerTin !== "") {
      const found = await settled(row, await service.lookupTin(buyerTin));
      if (!found) return true;
      if (!found.name) {
        await fail(row.id, `the Revenue Service does not know the number ${buyerTin}`, "rejected");
        return true;
      }
      await commands.b2bSetBuyer({ id: row.id, tin: found.tin, name: found.name });
      draft.buyerName = found.name;
    }
    const saved = await settled(
      row,
      draft.kind === "invoice"
        ? await service.saveInvoice(draft, row.idempotencyKey)
        : await service.saveWaybill(draft, row.idempotencyKey),
    );
    if (!saved) return true;
    // A document withdrawn while it was being saved is no longer drafted: it must not be issued.
    if (!(await succeeded(commands.b2bMarkDrafted({ id: row.id, rsgeId: saved.ref })))) {
      logger.warn(`b2b document ${row.id} was not marked drafted, so it is not issued`);
      return true;
    }
    status = "drafted";
    rsgeId = saved.ref;
  }

  if (status !== "drafted" || !rsgeId) return status !== row.status;

  if (draft.kind === "waybill" && claimedDrafted) {
    const found = await alreadySent(service, row, rsgeId);
    if (found !== "not_sent") return true;
  }
  const issued = await settled(
    row,
    draft.kind === "invoice"
      ? await service.activateInvoice(rsgeId, row.idempotencyKey)
      : await service.sendWaybill(rsgeId),
  );
  if (issued) await commands.b2bMarkIssued({ id: row.id, rsgeNumber: issued.number });
  return true;
}

async function reconcile(service: B2bService, row: B2bDocumentRow): Promise<boolean> {
  if (!row.rsgeId) return false;
  const read =
    row.kind === "waybill" ? await service.readWaybill(row.rsgeId) : await service.readInvoice(row.rsgeId);
  if (!read.ok) return false;
  const { status, number } = read.value;
  if (status !== "confirmed" && status !== "refused" && status !== "cancelled") return false;
  return succeeded(commands.b2bMarkReconciled({ id: row.id, status, rsgeNumber: number }));
}

/** One pass: answers how many documents it moved. Passes never overlap. */
export const drainB2bOutbox = oneAtATime(async (options?: ServiceOptions): Promise<number> => {
  try {
    if (!isB2bInForce(readB2bSettings())) return 0;
    const service = makeB2bService(await loadCredential(), true, options);
    if (!service) return 0;
    let moved = 0;
    const batch = await commands.b2bNextBatch(BATCH);
    if (batch.status === "ok") for (const row of batch.data) if (await processRow(service, row)) moved++;
    const candidates = await commands.b2bReconcileCandidates({
      withinDays: RECONCILE_DAYS,
      limit: RECONCILE_LIMIT,
    });
    if (candidates.status === "ok")
      for (const row of candidates.data) if (await reconcile(service, row)) moved++;
    if (moved > 0) announceLedgerChange();
    return moved;
  } catch (error) {
    logger.error("b2b drain failed", error);
    return 0;
  }
});

/** A pass now, for a screen that has just queued or changed a document. */
export function kickB2bDrain(): void {
  void drainB2bOutbox();
}

/** Keeps the drain running while this front end is the master's. */
export function useB2bDrain(): void {
  useDrainOnMaster(
    useDeviceStore((device) => device.profile?.role),
    kickB2bDrain,
  );
}
