import { CircleAlert, CircleCheck, CircleDot } from "lucide-react";
import { useT } from "@/i18n";
import { Button, cn, confirm, PageFooter, TONE_TEXT } from "@/ui";
import { useSaving } from "./use-saving";

export function SaveBar() {
  const t = useT("tessaron.save_bar");
  const { forms, dirtyForms, saving, error, save, discard } = useSaving({
    saved: t("saved"),
    failed: t("save_failed"),
  });
  if (forms.every((form) => form.ownButtons)) return null;

  const isDirty = dirtyForms.length > 0;
  const problems = forms.flatMap((form) => form.problems ?? []);

  function status() {
    const trouble = problems.length > 0 ? t("blocked", { problems: problems.join("; ") }) : isDirty && error;
    if (trouble) return { Icon: CircleAlert, color: TONE_TEXT.danger, text: trouble };
    if (isDirty) return { Icon: CircleDot, color: TONE_TEXT.warn, text: t("unsaved") };
    return { Icon: CircleCheck, color: TONE_TEXT.neutral, text: t("all_saved") };
  }
  const { Icon, color, text } = status();

  async function askToDiscard() {
    const question = {
      title: t("discard_title"),
      description: t("discard_body"),
      confirmLabel: t("discard"),
    };
    if (await confirm({ ...question, destructive: true })) discard();
  }

  return (
    <PageFooter>
      <p
        role="status"
        className={cn("flex min-w-0 flex-1 basis-48 items-center gap-2 font-semibold text-caption", color)}
      >
        <Icon />
        <span className="line-clamp-3">{text}</span>
      </p>
      <Button variant="ghost" disabled={!isDirty || saving} onClick={askToDiscard}>
        {t("discard")}
      </Button>
      <Button className="min-w-28" busy={saving} disabled={!isDirty || problems.length > 0} onClick={save}>
        {t("save")}
      </Button>
    </PageFooter>
  );
}
