import { RefreshCw, UserPlus, Users } from "lucide-react";
import { useState } from "react";
import { useIsMaster } from "@/domain/device";
import { failureText } from "@/domain/failures";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { reload } from "@/native/query";
import { rebootstrapReferenceData } from "@/services/backoffice/pull";
import { Banner, Button, EmptyState, toast } from "@/ui";

type Remedy = "sync" | "create";

/** What is left to do when nobody can sign in. */
export function Recovery({ listFailed }: { listFailed: boolean }) {
  const t = useT("tessaron.login");
  const isMaster = useIsMaster();
  const [running, setRunning] = useState<Remedy>();
  const [failure, setFailure] = useState<string>();
  const lastError = failure ?? (listFailed ? t("err_staff_list") : undefined);

  async function attempt(remedy: Remedy, work: () => Promise<unknown>, fallback: string) {
    setRunning(remedy);
    setFailure(undefined);
    await work().catch((error) => setFailure(failureText(error, fallback)));
    await reload(staffQuery.key);
    setRunning(undefined);
  }

  async function createManager() {
    await unwrap(commands.staffCreate({ name: t("recovery_operator_name"), role: "owner" }));
    toast.success(t("recovery_created"));
  }

  return (
    <div className="m-auto max-w-xl">
      <EmptyState
        icon={Users}
        title={t("no_staff")}
        description={isMaster ? t("recovery_hint") : t("recovery_hint_terminal")}
        action={
          <>
            <Button
              icon={RefreshCw}
              busy={running === "sync"}
              disabled={Boolean(running)}
              onClick={() => attempt("sync", rebootstrapReferenceData, t("sync_failed"))}
            >
              {t("retry_sync")}
            </Button>
            {isMaster && (
              <Button
                variant="outline"
                icon={UserPlus}
                busy={running === "create"}
                disabled={Boolean(running)}
                onClick={() => attempt("create", createManager, t("err_create_operator"))}
              >
                {t("create_local_manager")}
              </Button>
            )}
          </>
        }
      />
      {lastError && <Banner tone="danger">{lastError}</Banner>}
    </div>
  );
}
