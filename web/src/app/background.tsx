import { type ReactNode, Suspense } from "react";
import { type BackgroundService, declared, type ServiceName } from "@/domain/feature";
import { useOffered } from "@/domain/gate";
import { useT } from "@/i18n";
import { Band } from "@/ui";
import { ErrorBoundary } from "./crash/error-boundary";

/** The features' background services, each behind a boundary of its own. */
/** `only` keeps those of the named services. */
export function BackgroundServices({
  runs,
  only,
}: {
  runs: BackgroundService["runs"];
  only?: ServiceName[];
}) {
  const all = declared("background");
  const wanted = all.filter((service) => service.runs === runs && (!only || only.includes(service.name)));
  return useOffered(wanted).map((service) => (
    <ServiceBoundary key={all.indexOf(service)} name={service.name}>
      <service.component />
    </ServiceBoundary>
  ));
}

function ServiceBoundary({ name, children }: { name: ServiceName; children: ReactNode }) {
  return (
    <ErrorBoundary scope={`service:${name}`} fallback={() => <StoppedBand name={name} />}>
      <Suspense>{children}</Suspense>
    </ErrorBoundary>
  );
}

function StoppedBand({ name }: { name: ServiceName }) {
  const t = useT("tessaron.crash");
  return (
    <Band tone="danger" action={{ label: t("reload"), run: () => location.reload() }}>
      {t(`${name}_stopped`)}
    </Band>
  );
}
