import { CloudUpload, Database } from "lucide-react";
import { type Feature, settingsPage } from "@/domain/feature";
import { fill } from "@/domain/offers";
import { fieldsOf } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { lazily } from "@/parts/lazily";
import { ClearedNotice } from "./data/cleared-notice";
import { OffsiteSchedule } from "./offsite/schedule";

const gate = { permission: ["data.export", "data.reset"] } as const;
const DataPage = lazily(() => import("./data/data-page"), "DataPage");
const BackupPage = lazily(() => import("./offsite/backup-page"), "BackupPage");

export const feature: Feature = {
  settingsPages: [
    settingsPage("data", "data", 10, Database, DataPage, {
      labelKey: "tessaron.data.title",
      gate,
      fields: fieldsOf("tessaron.data", ["backups", "rebuild", "compact", "clear", "reset_setup", "erase"]),
    }),
    settingsPage("backup", "data", 20, CloudUpload, BackupPage, {
      labelKey: "tessaron.backup.title",
      gate,
      fields: fieldsOf("tessaron.backup", ["folder", "sealing", "passphrase", "archives"]),
    }),
  ],
  background: [{ name: "sync", runs: "device", component: OffsiteSchedule, gate: { role: "master" } }],
  offers: [fill(slots.banners, ClearedNotice)],
};
