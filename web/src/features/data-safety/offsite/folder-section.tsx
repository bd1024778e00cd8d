import { FolderOpen } from "lucide-react";
import { useState } from "react";
import { failureText } from "@/domain/failures";
import { entry, saveSettings } from "@/domain/settings";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { commands, type OffsiteDestination } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { Badge, Button, confirm, Field, FormSection, IconButton, Input } from "@/ui";
import { probeQuery, reloadOffsite } from "./offsite";

async function saveDestination(destination: OffsiteDestination | null) {
  if (destination) await probeQuery(destination).read();
  await saveSettings(entry(venueSettings.backupDestination, destination ?? undefined));
  await reloadOffsite();
}

/** A folder is stored only once it has taken a file, and is tried again whenever it is shown. */
export function FolderSection({ destination }: { destination: OffsiteDestination | null }) {
  const t = useT("tessaron.backup");
  const [path, setPath] = useState(destination?.path ?? "");
  const probe = useNative(destination && probeQuery(destination));
  const { busy, attempt } = useAttempt();
  const typed = path.trim();
  const isStored = typed === destination?.path;

  async function browse() {
    const picked = await commands.pickFolder();
    if (picked) setPath(picked);
  }

  async function stop() {
    const question = { title: t("stop_title"), description: t("stop_body"), confirmLabel: t("stop") };
    if (await confirm({ ...question, destructive: true })) await attempt(() => saveDestination(null));
  }

  return (
    <FormSection
      title={t("destination")}
      actions={
        (probe.isSuccess || probe.isError) && (
          <Badge dot tone={probe.isSuccess ? "ok" : "danger"}>
            {t(probe.isSuccess ? "connected" : "not_connected")}
          </Badge>
        )
      }
    >
      <div className="flex flex-col gap-3">
        <Field
          label={t("folder")}
          hint={t("folder_hint")}
          error={isStored && probe.error ? failureText(probe.error) : undefined}
        >
          <Input
            dir="ltr"
            value={path}
            onValueChange={setPath}
            suffix={<IconButton icon={FolderOpen} label={t("browse")} onClick={browse} />}
          />
        </Field>
        <div className="flex flex-wrap justify-end gap-2">
          {destination && (
            <Button variant="ghost" onClick={stop}>
              {t("stop")}
            </Button>
          )}
          <Button
            variant="outline"
            busy={busy || probe.isFetching}
            disabled={!typed}
            onClick={() =>
              isStored ? reloadOffsite() : attempt(() => saveDestination({ kind: "localPath", path: typed }))
            }
          >
            {t(isStored ? "check_again" : "use_folder")}
          </Button>
        </div>
      </div>
    </FormSection>
  );
}
