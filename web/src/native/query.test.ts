import { QueryObserver } from "@tanstack/react-query";
import { expect, test, vi } from "vitest";
import type { Event } from "./bindings.gen";
import { queryClient, reloadAfter } from "./query";

const event = (type: string) => ({ type }) as Event;
const settle = () => vi.advanceTimersByTimeAsync(1000);

test("a burst costs one read, and a change during a read is not lost", async () => {
  vi.useFakeTimers();
  let truth = 1;
  const read = vi.fn(() => {
    const seen = truth;
    return new Promise((resolve) => setTimeout(resolve, 100, seen));
  });
  const observer = new QueryObserver(queryClient, {
    queryKey: ["orders"],
    queryFn: read,
    meta: { reloadOn: ["order."] },
  });
  observer.subscribe(() => {});

  truth = 2;
  for (const type of ["order.opened", "order.updated", "order.closed"]) reloadAfter(event(type));
  await settle();
  expect([observer.getCurrentResult().data, read.mock.calls.length]).toEqual([2, 2]);

  reloadAfter(event("external_order.received"));
  await settle();
  expect(read).toHaveBeenCalledTimes(2);

  reloadAfter(null);
  await settle();
  expect(read).toHaveBeenCalledTimes(3);
});
