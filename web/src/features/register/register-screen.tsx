import { LockKeyhole } from "lucide-react";
import { useState } from "react";
import { useT } from "@/i18n";
import type { RegisterView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Badge, Button, ErrorState, LoadingState, Page, PageBody, PageHeader, Tabs } from "@/ui";
import { CloseDialog } from "./close/close-dialog";
import { ClosedRegister } from "./closed-register";
import { History } from "./history";
import { OpenSession } from "./open-session";
import { liveRegisterQuery } from "./queries";
import { ReportButton } from "./report-button";

export function RegisterScreen() {
  const t = useT("tessaron.register");
  const { data: session, error, refetch } = useNative(liveRegisterQuery);
  const [tab, setTab] = useState<"drawer" | "history">("drawer");
  // Kept apart from the live session, which is gone by the time the last step is shown.
  const [closing, setClosing] = useState<RegisterView>();

  function drawer() {
    if (error) return <ErrorState title={t("load_failed")} onRetry={refetch} />;
    if (session === undefined) return <LoadingState />;
    return session ? <OpenSession session={session} /> : <ClosedRegister />;
  }

  return (
    <Page>
      <PageHeader
        title={t("title")}
        badge={
          session !== undefined && (
            <Badge dot tone={session ? "ok" : "neutral"}>
              {t(session ? "is_open" : "is_closed")}
            </Badge>
          )
        }
        actions={
          session && (
            <>
              <ReportButton kind="x" sessionId={session.sessionId} variant="outline" />
              <Button icon={LockKeyhole} onClick={() => setClosing(session)}>
                {t("close")}
              </Button>
            </>
          )
        }
      />
      <PageBody fill={tab === "history"}>
        <Tabs
          className="min-h-0 flex-1"
          aria-label={t("title")}
          value={tab}
          onChange={setTab}
          tabs={[
            { value: "drawer", label: t("tab_drawer") },
            { value: "history", label: t("tab_history") },
          ]}
        >
          {tab === "history" ? <History /> : drawer()}
        </Tabs>
      </PageBody>
      {closing && (
        <CloseDialog
          session={session?.sessionId === closing.sessionId ? session : closing}
          onClose={() => setClosing(undefined)}
        />
      )}
    </Page>
  );
}
