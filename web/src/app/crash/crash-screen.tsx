import { RotateCw, TriangleAlert } from "lucide-react";
import { useEffect } from "react";
import { useRouteError } from "react-router";
import { useT } from "@/i18n";
import { Button, cn, IconBadge } from "@/ui";
import { type ErrorDetail, errorDetail, logCrash } from "./error-detail";

/** `app` fills the window; `screen` leaves the frame around it usable. */
type CrashKind = "app" | "screen";

export function CrashScreen({ kind, detail }: { kind: CrashKind; detail: ErrorDetail }) {
  const t = useT("tessaron.crash");
  const technical = [detail.message ?? t("no_message"), detail.componentStack, detail.stack];
  return (
    <div
      role="alert"
      className={cn("flex overflow-y-auto bg-app-bg p-6", kind === "app" ? "fixed inset-0" : "h-full")}
    >
      <div className="m-auto flex w-full max-w-xl flex-col items-center gap-2 text-center">
        <IconBadge icon={TriangleAlert} tone="danger" className="mb-3 size-16 rounded-2xl text-display" />
        <h1 className="font-bold text-display">{t(`${kind}_title`)}</h1>
        <p className="text-balance text-fg-muted">{t(`${kind}_body`)}</p>
        <Button size="xl" icon={RotateCw} className="my-4" onClick={() => location.reload()}>
          {t("reload")}
        </Button>
        <details className="w-full text-caption text-fg-muted">
          <summary className="mx-auto w-fit p-3">{t("details")}</summary>
          <pre className="wrap-anywhere max-h-56 overflow-y-auto whitespace-pre-wrap rounded-xl border bg-surface p-3 text-start text-xs">
            {technical.filter(Boolean).join("\n\n")}
          </pre>
        </details>
      </div>
    </div>
  );
}

/** What the router draws in place of a route that threw. */
export function RouteCrash({ kind }: { kind: CrashKind }) {
  const thrown = useRouteError();
  useEffect(() => logCrash("route", errorDetail(thrown)), [thrown]);
  return <CrashScreen kind={kind} detail={errorDetail(thrown)} />;
}
