import type { ComponentProps } from "react";
import { useT } from "@/i18n";
import { Banner, cn } from "@/ui";

interface ProblemListProps extends ComponentProps<typeof Banner> {
  problems: readonly string[];
  /** The rest are only counted. */
  most?: number;
}

const bringIntoView = (list: HTMLElement | null) => {
  list?.closest("[data-slot=banner]")?.scrollIntoView({ block: "nearest" });
};

/** Draws nothing while there are no problems, and comes into view with the first. */
export function ProblemList({ problems, most = problems.length, children, ...banner }: ProblemListProps) {
  const t = useT("tessaron.catalog");
  if (problems.length === 0) return null;
  return (
    <Banner tone="danger" {...banner}>
      {children}
      <ul
        ref={bringIntoView}
        className={cn("space-y-0.5 wrap-anywhere", problems.length > 1 && "list-disc ps-4")}
      >
        {[...new Set(problems.slice(0, most))].map((problem) => (
          <li key={problem}>{problem}</li>
        ))}
      </ul>
      {problems.length > most && <p>{t("import_rejected_more", { count: problems.length - most })}</p>}
    </Banner>
  );
}
