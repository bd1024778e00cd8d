import { type ComponentProps, type ReactNode, useId } from "react";
import { cn } from "../cn";

export function Card({ className, ...props }: ComponentProps<"div">) {
  return (
    <div
      data-slot="card"
      className={cn("flex min-w-0 flex-col gap-3 rounded-xl border bg-surface p-4 shadow-card", className)}
      {...props}
    />
  );
}

export interface SectionProps {
  title?: ReactNode;
  description?: ReactNode;
  actions?: ReactNode;
  className?: string;
  children?: ReactNode;
}

/**
 * Buttons side by side, on further lines as the room runs out. A name longer than the line, as in a long
 * language on a phone, takes a second line of its own rather than run past the edge of its card or page.
 */
export function ButtonRow({ className, ...props }: ComponentProps<"div">) {
  return (
    <div
      className={cn(
        "flex min-w-0 max-w-full flex-wrap items-center gap-2",
        "[&>[data-slot=button]]:h-auto [&>[data-slot=button]]:min-h-11 [&>[data-slot=button]]:max-w-full",
        "[&>[data-slot=button]]:whitespace-normal [&>[data-slot=button]]:py-2 [&>[data-slot=button]]:text-center [&>[data-slot=button]]:text-balance",
        // A name that takes two lines fills the rest of its button's width: centred in it, its lines stood away from
        // the icon, so they start at the icon's side. A name on one line is as wide as it is, and stays centred.
        "[&>[data-slot=button]:has(>svg)]:text-start",
        className,
      )}
      {...props}
    />
  );
}

/** A heading over a card, a table or a grid. */
export function Section({ title, description, actions, className, children }: SectionProps) {
  const titleId = useId();
  return (
    <section
      aria-labelledby={title ? titleId : undefined}
      className={cn("flex min-w-0 flex-col gap-2.5", className)}
    >
      {(title || description || actions) && (
        // Beside a bare heading a button is centred on its line; beside a description it keeps to the last line.
        <header className={cn("flex flex-wrap gap-x-4 gap-y-2", description ? "items-end" : "items-center")}>
          <div className="min-w-0 flex-1 basis-32">
            {title && (
              <h2 id={titleId} className="font-bold text-body-lg">
                {title}
              </h2>
            )}
            {description && <p className="text-caption text-fg-muted">{description}</p>}
          </div>
          {actions && <ButtonRow>{actions}</ButtonRow>}
        </header>
      )}
      {children}
    </section>
  );
}
