import type { Feature } from "@/domain/feature";
import { ConnectionBanner } from "./connection-banner";
import { OutdatedMasterNotice } from "./outdated-master-notice";

export const feature: Feature = {
  background: [
    { name: "lan", runs: "device", component: ConnectionBanner },
    { name: "lan", runs: "device", component: OutdatedMasterNotice, gate: { role: "terminal" } },
  ],
};
