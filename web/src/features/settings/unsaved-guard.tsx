import { useEffect } from "react";
import { useBlocker } from "react-router";
import { anyUnsaved, settingsPath } from "@/domain/settings-page";
import { useLanguage, useT } from "@/i18n";
import { Banner, Button, Modal } from "@/ui";
import { useSaving } from "./use-saving";

function GuardDialog({ pageLabel, stay, leave }: { pageLabel: string; stay: () => void; leave: () => void }) {
  const t = useT("tessaron.unsaved_guard");
  const language = useLanguage();
  const { dirtyForms, saving, save, discard } = useSaving({ saved: t("saved"), failed: t("save_failed") });
  const names = new Set(dirtyForms.map((form) => form.label ?? pageLabel));
  const problems = dirtyForms.flatMap((form) => form.problems ?? []);

  return (
    <Modal
      role="alertdialog"
      className="max-w-xl"
      title={t("title")}
      description={t("body", { names: new Intl.ListFormat(language).format(names) || t("this_page") })}
      showCloseButton={false}
      preventOutsideClose={saving}
      onClose={stay}
      footer={
        <>
          <Button variant="ghost" className="sm:me-auto" disabled={saving} onClick={stay}>
            {t("keep_editing")}
          </Button>
          <Button
            variant="destructive"
            disabled={saving}
            onClick={() => {
              discard();
              leave();
            }}
          >
            {t("discard")}
          </Button>
          <Button
            busy={saving}
            disabled={problems.length > 0}
            onClick={async () => ((await save()) ? leave() : stay())}
          >
            {t("save_and_leave")}
          </Button>
        </>
      }
    >
      {problems.length > 0 && (
        <Banner tone="danger" title={t("problems")}>
          <ul>
            {[...new Set(problems)].map((problem) => (
              <li key={problem}>{problem}</li>
            ))}
          </ul>
        </Banner>
      )}
    </Modal>
  );
}

/** Holds every way off a page with unsaved changes: to another page, another screen, or out of the window. */
export function UnsavedGuard({ pageId, pageLabel }: { pageId: string; pageLabel: string }) {
  const blocker = useBlocker(
    ({ nextLocation }) => nextLocation.pathname !== settingsPath(pageId) && anyUnsaved(),
  );

  useEffect(() => {
    const holdUnload = (event: Event) => anyUnsaved() && event.preventDefault();
    window.addEventListener("beforeunload", holdUnload);
    return () => window.removeEventListener("beforeunload", holdUnload);
  }, []);

  if (blocker.state !== "blocked") return null;
  return <GuardDialog pageLabel={pageLabel} stay={blocker.reset} leave={blocker.proceed} />;
}
