import { cn } from "@/ui";

/** Where one is in a row of steps. */
export function Steps({ labels, current }: { labels: string[]; current: number }) {
  return (
    // On a phone two abreast: four in a row leave too little for a name of one long word.
    <ol className="grid shrink-0 grid-cols-2 gap-2 sm:flex">
      {labels.map((label, index) => (
        <li
          key={label}
          aria-current={index === current ? "step" : undefined}
          className={cn(
            // No share is narrower than its longest word, which a break in the middle would leave unreadable.
            "min-w-min flex-1 border-t-4 pt-1.5 font-semibold text-caption leading-tight",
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
