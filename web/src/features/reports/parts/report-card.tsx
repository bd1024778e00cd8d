import { type ReactNode, useId } from "react";
import { useT } from "@/i18n";
import { Card, cn, ErrorState, LoadingState, PageBody, TONE_TEXT, type Tone } from "@/ui";

interface ReportBodyProps<Data> {
  report: { data: Data | undefined; isError: boolean; refetch: () => unknown };
  children: (data: Data) => ReactNode;
}

/** The scrolling part of a tab, once its report has been read. */
export function ReportBody<Data>({ report, children }: ReportBodyProps<Data>) {
  const t = useT("tessaron.reports");
  if (report.isError) return <ErrorState title={t("load_failed")} onRetry={report.refetch} />;
  if (report.data === undefined) return <LoadingState />;
  return <PageBody className="gap-4">{children(report.data)}</PageBody>;
}

/** Cards two abreast. One that is left over takes the whole line. */
export function CardGrid({ children }: { children: ReactNode }) {
  return (
    <div className="grid grid-cols-2 gap-4 empty:hidden *:last:odd:col-span-full narrow:grid-cols-1">
      {children}
    </div>
  );
}

interface ReportCardProps {
  title: string;
  corner?: ReactNode;
  children: ReactNode;
}

export function ReportCard({ title, corner, children }: ReportCardProps) {
  const titleId = useId();
  return (
    <Card role="region" aria-labelledby={titleId}>
      <header className="flex flex-wrap items-center justify-between gap-x-4 gap-y-2">
        <h2 id={titleId} className="font-bold text-body-lg">
          {title}
        </h2>
        {corner && (
          <div className="flex flex-wrap items-center gap-2 font-semibold text-caption text-fg-muted tabular-nums">
            {corner}
          </div>
        )}
      </header>
      {children}
    </Card>
  );
}

/** Small print: what a figure is made of, or what to beware of. */
export function Note({ tone, children }: { tone?: Tone; children: ReactNode }) {
  return <p className={cn("max-w-4xl text-xs", tone ? TONE_TEXT[tone] : "text-fg-muted")}>{children}</p>;
}

export function Nothing({ children }: { children: ReactNode }) {
  return <p className="grid flex-1 place-items-center py-8 text-center text-fg-muted">{children}</p>;
}
