// The master's ledger of tax documents across power cuts: what was answered stays, a claim stays leased, and a
// document the service had already taken comes back under the same transaction id.

import type { B2bDocumentRow, B2bEnqueueRequest } from "@/native/bindings.gen";
import { expect, test } from "./support/index.ts";

const invoice: B2bEnqueueRequest = {
  kind: "invoice",
  orderId: "order-1",
  customerId: null,
  buyerTin: "205000000",
  buyerName: "Kartli Ltd",
  buyerVerified: true,
  businessDate: "2026-03-14",
  draft: JSON.stringify({ kind: "invoice", lines: [{ amount: 700 }, { amount: 300 }] }),
  grossTotal: 1000,
  prevDocumentId: null,
  requestedBy: "ana",
};

test("a document outlives the host's power cuts after its answer, its claim and its save at the service", async ({
  host,
}) => {
  await host.invoke("setup_master");
  const queued = await host.invoke<B2bDocumentRow>("b2b_enqueue", { request: invoice });
  expect(queued).toMatchObject({ status: "queued", attempts: 0, idempotencyKey: "invoice:order-1:0" });

  await host.stop("SIGKILL");
  await host.start();
  // The answer was durable: the same intent finds the same document, and nothing was queued twice.
  expect(await host.invoke<B2bDocumentRow>("b2b_enqueue", { request: invoice })).toEqual(queued);

  const [claimed] = await host.invoke<B2bDocumentRow[]>("b2b_next_batch", { limit: 3 });
  expect(claimed).toMatchObject({ id: queued.id, attempts: 1 });
  expect(claimed?.nextAttemptAt).not.toBeNull();

  await host.stop("SIGKILL");
  await host.start();
  // The claim is the lease: a drain that died with the document in hand does not meet it again at once.
  expect(await host.invoke("b2b_next_batch", { limit: 3 })).toEqual([]);
  expect(await host.invoke<B2bDocumentRow>("b2b_document_get", { id: queued.id })).toMatchObject({
    attempts: 1,
    nextAttemptAt: claimed?.nextAttemptAt,
  });

  // The service took the draft and the host went down before the issue was marked: the document waits as a
  // draft under the service's id and the same transaction id, for the drain to read it there or repeat.
  await host.invoke("b2b_mark_drafted", { id: queued.id, rsgeId: "9001" });
  await host.stop("SIGKILL");
  await host.start();
  const [drafted] = await host.invoke<B2bDocumentRow[]>("b2b_next_batch", { limit: 3 });
  expect(drafted).toMatchObject({
    id: queued.id,
    status: "drafted",
    rsgeId: "9001",
    idempotencyKey: "invoice:order-1:0",
    attempts: 1,
  });
  await host.invoke("b2b_mark_issued", { id: queued.id, rsgeNumber: "EA-17" });
  await host.stop("SIGKILL");
  await host.start();
  expect(await host.invoke("b2b_documents_list", { filter: {}, limit: 10, offset: 0 })).toEqual([
    expect.objectContaining({ id: queued.id, status: "activated", rsgeNumber: "EA-17" }),
  ]);
  const history = await host.invoke<{ act: string }[]>("b2b_history_for_order", { orderId: "order-1" });
  expect(history.map(({ act }) => act)).toEqual(["requested", "drafted", "issued"]);
});
