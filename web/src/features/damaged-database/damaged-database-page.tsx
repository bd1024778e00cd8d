import { Archive, DatabaseZap, RotateCcw } from "lucide-react";
import { Fragment, useState } from "react";
import { createPortal } from "react-dom";
import { formatBytes } from "@/domain/byte-sizes";
import { useDates } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { hasText, t as text, useLanguage, useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { type BackupFile, commands, type DamagedDatabase } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import {
  Button,
  Card,
  confirm,
  EmptyState,
  ErrorState,
  IconBadge,
  List,
  ListRow,
  LoadingState,
  Section,
} from "@/ui";

const damagedQuery = { key: ["damaged-database"], read: () => commands.damagedDatabase() };
const backupsQuery = { key: ["damaged-database", "backups"], read: () => unwrap(commands.listBackups()) };

/** The application starts afresh once the backup is in place, and the window with it. */
const untilTheRestart = new Promise<never>(() => {});

/**
 * The whole window of a device whose database could not be read. It says so, leaves the file as it lies, and
 * offers the backups beside it, newest first; restoring one starts the device on it.
 */
export function DamagedDatabasePage() {
  const t = useT("tessaron.damaged_database");
  const { data: damaged } = useNative(damagedQuery);
  const { data: backups, error, refetch } = useNative(backupsQuery);

  return (
    <main className="flex h-full overflow-y-auto p-6 narrow:p-4">
      <div className="m-auto flex w-full max-w-2xl flex-col gap-6 py-4">
        <header className="flex flex-col items-center gap-2 text-center">
          <IconBadge icon={DatabaseZap} tone="danger" className="mb-2 size-16 rounded-2xl text-display" />
          <h1 className="text-balance font-bold text-display">{t("title")}</h1>
          <p className="max-w-xl text-balance text-body-lg text-fg-muted">{t("body")}</p>
        </header>

        <Section title={t("backups")} description={backups?.length ? t("choose") : undefined}>
          {!backups &&
            (error ? <ErrorState message={failureText(error)} onRetry={refetch} /> : <LoadingState />)}
          {backups?.length === 0 && (
            <Card>
              <EmptyState
                className="py-6"
                icon={Archive}
                title={t("no_backups")}
                description={t("no_backups_hint")}
              />
            </Card>
          )}
          {!!backups?.length && (
            <List>
              {backups.map((backup, index) => (
                <BackupRow key={backup.name} backup={backup} newest={index === 0} />
              ))}
            </List>
          )}
        </Section>

        {damaged && <SupportDetails damaged={damaged} />}
      </div>
    </main>
  );
}

/** The second backup of one second has ".1" after its reason. */
function reasonLabel(reason: string | null): string | null {
  const key = `tessaron.data.reasons.${reason?.replace(/\.1$/, "")}`;
  return hasText(key) ? text(key) : reason;
}

function BackupRow({ backup, newest }: { backup: BackupFile; newest: boolean }) {
  const t = useT("tessaron.damaged_database");
  const language = useLanguage();
  const dates = useDates();
  const [restoring, setRestoring] = useState(false);
  const [refusal, setRefusal] = useState<string>();
  const { name, createdAt, appVersion } = backup;
  const title = createdAt === name ? name : dates.dateTime(createdAt);
  const facts = [
    reasonLabel(backup.reason),
    formatBytes(backup.bytes, language),
    appVersion && `v${appVersion}`,
  ];

  async function restore() {
    const agreed = await confirm({
      title: t("restore_title", { backup: title }),
      description: t("restore_body"),
      confirmLabel: t("restore"),
      destructive: true,
    });
    if (!agreed) return;
    setRefusal(undefined);
    setRestoring(true);
    try {
      await unwrap(commands.restoreDamagedDatabase(name));
      await untilTheRestart;
    } catch (error) {
      const sentence = failureText(error, text("common.error"));
      setRefusal(sentence.charAt(0).toLocaleUpperCase(language) + sentence.slice(1));
      setRestoring(false);
    }
  }

  return (
    <ListRow
      className="narrow:flex-col narrow:items-stretch"
      title={title}
      description={
        <>
          {facts.filter(Boolean).join(" · ")}
          {refusal && (
            <span role="alert" className="block text-status-danger-fg">
              {refusal}
            </span>
          )}
        </>
      }
      trailing={
        <>
          <Button variant={newest ? "default" : "outline"} icon={RotateCcw} onClick={restore}>
            {t("restore")}
          </Button>
          {restoring &&
            createPortal(<LoadingState variant="fullscreen" label={t("restoring")} />, document.body)}
        </>
      }
    />
  );
}

/** What whoever supports the venue asks for first: where the file lies, and what SQLite says of it. */
function SupportDetails({ damaged }: { damaged: DamagedDatabase }) {
  const t = useT("tessaron.damaged_database");
  const language = useLanguage();
  const facts = [
    ["file", damaged.path],
    ["size", formatBytes(damaged.bytes, language)],
    ["cause", damaged.cause],
    ["backups_folder", damaged.backupsFolder],
  ];
  return (
    <Section title={t("support")}>
      <Card>
        {/* Paths are long: beside their labels where there is room, under them on a phone. */}
        <dl className="grid grid-cols-[auto_1fr] gap-x-6 gap-y-2 narrow:grid-cols-1 narrow:gap-y-0">
          {facts.map(([key = "", value]) => (
            <Fragment key={key}>
              <dt className="text-fg-muted">{t(key)}</dt>
              <dd className="text-end font-semibold wrap-anywhere narrow:mb-2 narrow:text-start">
                {/* Whatever the page's direction, a path and SQLite's words read from left to right. */}
                <span dir="ltr">{value}</span>
              </dd>
            </Fragment>
          ))}
        </dl>
      </Card>
    </Section>
  );
}
