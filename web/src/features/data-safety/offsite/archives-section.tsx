import { Archive, RotateCcw } from "lucide-react";
import { useState } from "react";
import { messageOf } from "@/base/errors";
import { useDates } from "@/domain/dates";
import { failureText } from "@/domain/failures";
import { useCan } from "@/domain/session";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type OffsiteArchive } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import {
  Button,
  EmptyState,
  ErrorState,
  Field,
  FormSection,
  Input,
  ListRow,
  LoadingState,
  Modal,
} from "@/ui";
import { useRestartingAct } from "../restarting";
import { archivesQuery, storedPassphrase } from "./offsite";

/** How the archive's reader says what kept it from opening the archive, and what the passphrase's field says of it. */
const PASSPHRASE_FAULTS: [RegExp, string][] = [
  [/\bthe passphrase is wrong$/, "backup.passphrase_wrong"],
  [/\bthe header is damaged, or the file was not sealed with a passphrase$/, "backup.archive_unreadable"],
  // Cut short, or no archive at all: sealed, or only compressed.
  [
    /\b(?:decrypt: the (?:file is damaged or cut short|header is cut short)|io: (?:Unknown frame descriptor|Corrupted block detected|Data corruption detected|Restored data doesn't match checksum))$/,
    "data.backup_damaged",
  ],
];

function useArchiveTitle() {
  const dates = useDates();
  return ({ name, createdAt }: OffsiteArchive) => (createdAt ? dates.dateTime(createdAt) : name);
}

export function ArchivesSection({ hasPassphrase }: { hasPassphrase: boolean }) {
  const t = useT("tessaron.backup");
  const titleOf = useArchiveTitle();
  const mayRestore = useCan("data.reset");
  const { data, error, refetch } = useNative(archivesQuery);
  const archives = error ? undefined : data;
  const [chosen, setChosen] = useState<OffsiteArchive>();

  return (
    <>
      <FormSection title={t("archives")} description={t("archives_hint")}>
        {error && <ErrorState title={t("archives_unread")} message={failureText(error)} onRetry={refetch} />}
        {!error && !archives && <LoadingState />}
        {archives?.length === 0 && <EmptyState icon={Archive} title={t("no_archives")} />}
        {archives?.map((archive) => (
          <ListRow
            key={archive.name}
            title={titleOf(archive)}
            description={<span className="block truncate">{archive.name}</span>}
            trailing={
              mayRestore && (
                <Button variant="ghost" icon={RotateCcw} onClick={() => setChosen(archive)}>
                  {t("restore")}
                </Button>
              )
            }
          />
        ))}
      </FormSection>
      {chosen && (
        <RestoreDialog archive={chosen} hasPassphrase={hasPassphrase} onClose={() => setChosen(undefined)} />
      )}
    </>
  );
}

interface RestoreDialogProps {
  archive: OffsiteArchive;
  hasPassphrase: boolean;
  onClose(): void;
}

function RestoreDialog({ archive, hasPassphrase, onClose }: RestoreDialogProps) {
  const t = useT("tessaron");
  const titleOf = useArchiveTitle();
  const [typed, setTyped] = useState("");
  const [fault, setFault] = useState<string>();
  const { perform, curtain, busy } = useRestartingAct(t("data.restore_act"), t("data.restoring"));

  async function restore() {
    const passphrase = typed || (await storedPassphrase());
    setFault(undefined);
    await perform(
      (by) =>
        unwrap(
          commands.offsiteRestore({
            name: archive.name,
            passphrase,
            staffId: by.staffId,
            pinProof: by.pinProof,
          }),
        ),
      (error) => {
        const found = PASSPHRASE_FAULTS.find(([said]) => said.test(messageOf(error)))?.[1];
        setFault(found);
        return found !== undefined;
      },
    );
  }

  if (busy) return curtain;
  return (
    <Modal
      title={t("data.restore_title", { backup: titleOf(archive) })}
      description={`${t("data.restore_body")} ${t("backup.photos_follow")}`}
      onClose={onClose}
      onSubmit={restore}
      footer={
        <Button type="submit" variant="destructive">
          {t("backup.restore")}
        </Button>
      }
    >
      <Field
        label={t("backup.passphrase")}
        hint={t(hasPassphrase ? "backup.empty_for_stored" : "backup.empty_for_unsealed")}
        error={fault && t(fault)}
      >
        <Input
          type="password"
          value={typed}
          onValueChange={(value) => {
            setTyped(value);
            setFault(undefined);
          }}
        />
      </Field>
    </Modal>
  );
}
