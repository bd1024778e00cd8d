import { CloudUpload, Database } from "lucide-react";
import { type Feature, lazily } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { fieldsOf } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { ClearedNotice } from "./data/cleared-notice";
import { OffsiteSchedule } from "./offsite/schedule";

const gate = { permission: ["data.export", "data.reset"] } as const;

export const feature: Feature = {
  settingsPages: [
    {
      id: "data",
      group: "data",
      order: 10,
      icon: Database,
      labelKey: "tessaron.data.title",
      gate,
      component: lazily(() => import("./data/data-page"), "DataPage"),
      fields: fieldsOf("tessaron.data", ["backups", "rebuild", "compact", "clear", "reset_setup", "erase"]),
    },
    {
      id: "backup",
      group: "data",
      order: 20,
      icon: CloudUpload,
      labelKey: "tessaron.backup.title",
      gate,
      component: lazily(() => import("./offsite/backup-page"), "BackupPage"),
      fields: fieldsOf("tessaron.backup", ["folder", "sealing", "passphrase", "archives"]),
    },
  ],
  background: [{ name: "sync", runs: "device", component: OffsiteSchedule, gate: { role: "master" } }],
  offers: [fill(slots.banners, ClearedNotice)],
};
