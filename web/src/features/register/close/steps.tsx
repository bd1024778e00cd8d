import { cn } from "@/ui";

/** Where one is in a row of steps. */
export function Steps({ labels, current }: { labels: string[]; current: number }) {
  return (
    <ol className="flex shrink-0 gap-2">
      {labels.map((label, index) => (
        <li
          key={label}
          aria-current={index === current ? "step" : undefined}
          className={cn(
            "min-w-0 flex-1 hyphens-auto break-words border-t-4 pt-1.5 font-semibold text-caption leading-tight",
            index <= current && "border-primary",
            index !== current && "text-fg-subtle",
          )}
        >
          {label}
        </li>
      ))}
    </ol>
  );
}
