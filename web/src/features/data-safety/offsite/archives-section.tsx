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

/** How the archive's reader says that the passphrase given does not open it. */
const WRONG_PASSPHRASE = /\bthe passphrase is wrong$/;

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
  const [wrongPassphrase, setWrongPassphrase] = useState(false);
  const { perform, curtain, busy } = useRestartingAct(t("data.restore_act"), t("data.restoring"));

  async function restore() {
    const passphrase = typed || (await storedPassphrase());
    setWrongPassphrase(false);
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
        const wrong = WRONG_PASSPHRASE.test(messageOf(error));
        setWrongPassphrase(wrong);
        return wrong;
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
        error={wrongPassphrase && t("backup.passphrase_wrong")}
      >
        <Input
          type="password"
          value={typed}
          onValueChange={(value) => {
            setTyped(value);
            setWrongPassphrase(false);
          }}
        />
      </Field>
    </Modal>
  );
}
