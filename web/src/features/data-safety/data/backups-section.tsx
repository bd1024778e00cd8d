import { Archive, Download, Plus, RotateCcw, Trash2 } from "lucide-react";
import { useState } from "react";
import { messageOf } from "@/base/errors";
import { formatBytes } from "@/domain/byte-sizes";
import { useDates } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { useCan, useSignedInStaff } from "@/domain/session";
import { useAttempt } from "@/domain/use-attempt";
import { hasText, t as text, useLanguage, useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { type BackupFile, commands } from "@/native/bindings.gen";
import { reload, useNative } from "@/native/query";
import {
  Button,
  confirm,
  EmptyState,
  ErrorState,
  FormSection,
  IconButton,
  ListRow,
  LoadingState,
  toast,
} from "@/ui";
import { askPin, useRestartingAct } from "../restarting";
import { backupsQuery } from "./queries";

export function BackupsSection() {
  const t = useT("tessaron.data");
  const { data: backups, error, refetch } = useNative(backupsQuery);
  const { busy, attempt } = useAttempt();

  async function create() {
    await unwrap(commands.createBackup("manual"));
    await reload(backupsQuery.key);
    toast.success(t("backed_up"));
  }

  return (
    <FormSection
      title={t("backups")}
      description={t("backups_hint")}
      actions={
        <Button icon={Plus} busy={busy} onClick={() => attempt(create)}>
          {t("back_up")}
        </Button>
      }
    >
      {!backups && (error ? <ErrorState message={failureText(error)} onRetry={refetch} /> : <LoadingState />)}
      {backups?.length === 0 && <EmptyState icon={Archive} title={t("no_backups")} />}
      {backups?.map((backup) => (
        <BackupRow key={backup.name} backup={backup} />
      ))}
    </FormSection>
  );
}

/** How the native side says that a backup's file is no database it can open. */
const DAMAGED = /^restore failed: sqlite: (?:file is not a database|database disk image is malformed)/;

/** The second backup of one second has ".1" after its reason. */
function reasonLabel(reason: string | null): string | null {
  const key = `tessaron.data.reasons.${reason?.replace(/\.1$/, "")}`;
  return hasText(key) ? text(key) : reason;
}

function BackupRow({ backup }: { backup: BackupFile }) {
  const t = useT("tessaron.data");
  const language = useLanguage();
  const dates = useDates();
  const staffId = useSignedInStaff()?.id ?? "";
  const mayExport = useCan("data.export");
  const mayReset = useCan("data.reset");
  const exporting = useAttempt();
  const deleting = useAttempt();
  const restoring = useRestartingAct(t("restore_act"), t("restoring"));
  const [damaged, setDamaged] = useState(false);
  const { name, createdAt, appVersion } = backup;
  const title = createdAt === name ? name : dates.dateTime(createdAt);
  const facts = [
    reasonLabel(backup.reason),
    formatBytes(backup.bytes, language),
    appVersion && `v${appVersion}`,
  ];

  const agrees = (act: "restore" | "delete") =>
    confirm({
      title: t(`${act}_title`, { backup: title }),
      description: t(`${act}_body`),
      confirmLabel: t(act),
      destructive: true,
    });

  async function exportCopy() {
    const approval = await askPin(t("export_act"), "data.export");
    if (!approval) return;
    await exporting.attempt(async () => {
      const path = await unwrap(
        commands.exportBackup({ name, actorStaffId: approval.staffId, pinProof: approval.pinProof }),
      );
      toast.success(t("exported"), { description: path });
    });
  }

  async function restore() {
    if (!(await agrees("restore"))) return;
    setDamaged(false);
    await restoring.perform(
      (by) => unwrap(commands.restoreBackup({ name, staffId: by.staffId, pinProof: by.pinProof })),
      (error) => {
        const isDamaged = DAMAGED.test(messageOf(error));
        setDamaged(isDamaged);
        return isDamaged;
      },
    );
  }

  async function remove() {
    if (!(await agrees("delete"))) return;
    await deleting.attempt(() => unwrap(commands.deleteBackup({ name, actorStaffId: staffId })));
    await reload(backupsQuery.key);
  }

  return (
    <ListRow
      className="narrow:flex-col narrow:items-stretch"
      title={title}
      description={
        <>
          {facts.filter(Boolean).join(" · ")}
          {damaged && (
            <span role="alert" className="block text-status-danger-fg">
              {t("backup_damaged")}
            </span>
          )}
        </>
      }
      trailing={
        <span className="flex items-center justify-end">
          {mayReset && (
            <Button variant="ghost" icon={RotateCcw} onClick={restore}>
              {t("restore")}
            </Button>
          )}
          {mayExport && (
            <IconButton icon={Download} label={t("export")} busy={exporting.busy} onClick={exportCopy} />
          )}
          {mayReset && <IconButton icon={Trash2} label={t("delete")} busy={deleting.busy} onClick={remove} />}
          {restoring.curtain}
        </span>
      }
    />
  );
}
