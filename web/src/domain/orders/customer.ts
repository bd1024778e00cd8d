// The customer that an order names, as the registry holds it now: renamed or archived since, it is still the
// one. The order keeps only its id and the name it was given at the time.

import { useEffect } from "react";
import { unwrap } from "@/native/answer";
import { type CustomerView, commands, type OrderView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { type NativeQuery, useNative } from "@/native/query";

const customerQuery = (customerId: string): NativeQuery<CustomerView | null> => ({
  key: ["customer", customerId],
  read: () => unwrap(commands.customerGet(customerId)),
  reloadOn: ["customer."],
});

/**
 * The order's customer. `loaded` turns true once there is an answer: a customer, none on the order, or one
 * that could not be read, which a sheet then treats as none.
 */
export function useOrderCustomer(order: Pick<OrderView, "customerId">): {
  customer: CustomerView | undefined;
  loaded: boolean;
} {
  const { customerId } = order;
  const read = useNative(customerId ? customerQuery(customerId) : null);
  useEffect(() => {
    if (read.error) logger.warn("the order's customer could not be read", read.error);
  }, [read.error]);
  return { customer: read.data ?? undefined, loaded: !customerId || read.data !== undefined || !!read.error };
}
