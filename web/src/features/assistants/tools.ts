// What an assistant can read, tool by tool, and which permission of the person it acts as opens each one.

import type { Permission } from "@/native/bindings.gen";

/** In the order in which an assistant is offered them. `null`: open to everyone. */
const TOOLS: readonly (readonly [name: string, permission: Permission | null])[] = [
  ["venue_facts", null],
  ["report_days", "reports.read"],
  ["report_items", "reports.read"],
  ["platform_hours", "reports.read"],
  ["platform_endings", "reports.read"],
  ["platform_items", "reports.read"],
  ["platform_terms_and_campaigns", "reports.read"],
  ["report_staff", "reports.read"],
  ["report_hours", "reports.read"],
  ["report_payments", "reports.read"],
  ["report_service_times", "reports.read"],
  ["report_table_turns", "reports.read"],
  ["report_occupancy", "reports.read"],
  ["day_summary", "reports.read"],
  ["orders_list", "sales.read"],
  ["orders_search", "sales.read"],
  ["order_get", "sales.read"],
  ["order_events", "sales.read"],
  ["event_log", "reports.read"],
  ["staff_list", "staff.read"],
  ["catalog", "catalog.write"],
];

/** The tools that a person holding `permissions` opens to an assistant acting as them. */
export function toolsOpenedBy(permissions: readonly Permission[]): string[] {
  return TOOLS.filter(([, needs]) => needs === null || permissions.includes(needs)).map(([name]) => name);
}
