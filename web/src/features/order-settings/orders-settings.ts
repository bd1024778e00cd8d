import { approvalThresholds, returnWindowDays, voidFiredAlways } from "@/domain/orders/approvals";
import { ordering } from "@/domain/orders/settings";
import type { Setting } from "@/domain/settings";

const { requireCustomer: _keptWithCustomers, ...taking } = ordering;

export const ORDERS_SETTINGS = { ...taking, ...approvalThresholds, voidFiredAlways, returnWindowDays };

export type OrdersSettings = {
  [Name in keyof typeof ORDERS_SETTINGS]: (typeof ORDERS_SETTINGS)[Name] extends Setting<infer Value>
    ? Value
    : never;
};

export interface TabProps {
  draft: OrdersSettings;
  patch(changes: Partial<OrdersSettings>): void;
}
