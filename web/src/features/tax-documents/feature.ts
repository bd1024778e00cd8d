import { Landmark } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { fieldsOf } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { lazily } from "@/parts/lazily";
import { isCredentialComplete, loadCredential } from "@/services/revenue/credential";
import {
  AuthorityMark,
  CustomerDocuments,
  OrderDocumentsTab,
  ReceiptInvoiceButton,
  WaybillChip,
} from "./documents";
import { B2bDrain } from "./drain-service";

const RevenueServicePage = lazily(() => import("./revenue-service-page"), "RevenueServicePage");

/** Offered where the module is in force and the signed-in person may raise documents. */
const gate = { module: "b2b", permission: "fiscal.write" } as const;

export const feature: Feature = {
  settingsPages: [
    // Whoever may see the fiscal state may look at the ledger; raising and changing documents needs more.
    masterPage("b2b", "operations", 26, Landmark, RevenueServicePage, "fiscal.read", {
      editPermission: "fiscal.write",
      module: "b2b",
      moduleControl: {
        isConfigured: async () => {
          const credential = await loadCredential().catch(() => undefined);
          return credential !== undefined && isCredentialComplete(credential);
        },
      },
      fields: fieldsOf("tessaron.b2b", ["account", "delivery_trans", "start_address"]),
    }),
  ],
  background: [{ name: "b2b", runs: "device", component: B2bDrain, gate: { role: "master", module: "b2b" } }],
  offers: [
    fill(slots.orderDetailTab, OrderDocumentsTab, { gate }),
    fill(slots.orderDetailTabMark, AuthorityMark, { gate }),
    fill(slots.orderChips, WaybillChip, { gate }),
    fill(slots.receiptActions, ReceiptInvoiceButton, { gate }),
    fill(slots.customerSections, CustomerDocuments, { gate }),
  ],
};
