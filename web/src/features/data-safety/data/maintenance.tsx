import { formatBytes } from "@/domain/byte-sizes";
import { useAttempt } from "@/domain/use-attempt";
import { useLanguage, useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { queryClient, reloadAfter } from "@/native/query";
import { ActionRow, Button, confirm, FormSection, toast } from "@/ui";
import { statsQuery } from "./queries";

export function Maintenance() {
  const t = useT("tessaron.data");
  const language = useLanguage();

  async function rebuild() {
    const { applied, skipped, skippedByType } = await unwrap(commands.rebuildProjections());
    reloadAfter(null);
    if (skipped === 0) return toast.success(t("rebuilt", { count: applied }));
    const description = skippedByType.map(({ eventType, count }) => `${eventType} × ${count}`).join(", ");
    toast.warning(t("rebuilt_skipping", { count: skipped }), { description });
  }

  async function compact() {
    const before = await statsQuery.read();
    const after = await unwrap(commands.compactDatabase());
    queryClient.setQueryData(statsQuery.key, after);
    const freedBytes = Math.max(0, before.size.totalBytes - after.size.totalBytes);
    toast.success(t("compacted", { size: formatBytes(freedBytes, language) }));
  }

  return (
    <FormSection title={t("maintenance")} description={t("maintenance_hint")}>
      <Chore name="rebuild" run={rebuild} />
      <Chore name="compact" run={compact} />
    </FormSection>
  );
}

function Chore({ name, run }: { name: string; run(): Promise<unknown> }) {
  const t = useT("tessaron.data");
  const { busy, attempt } = useAttempt();
  const label = t(`${name}_button`);

  async function start() {
    if (await confirm({ title: t(name), description: t("sales_wait"), confirmLabel: label }))
      await attempt(run);
  }

  return (
    <ActionRow label={t(name)} hint={t(`${name}_hint`)}>
      <Button variant="outline" busy={busy} onClick={start}>
        {label}
      </Button>
    </ActionRow>
  );
}
