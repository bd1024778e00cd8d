import type { ReactNode } from "react";
import { Card, cn } from "@/ui";

interface StateCardProps {
  title: string;
  /** The badge that says what state it is in. */
  state: ReactNode;
  className?: string;
  children: ReactNode;
}

/** A card headed by what it is about and the state that it is in. */
export function StateCard({ title, state, className, children }: StateCardProps) {
  return (
    <Card className={cn("flex flex-col gap-2 p-4", className)}>
      <div className="flex items-center justify-between gap-2">
        <h3 className="font-semibold">{title}</h3>
        {state}
      </div>
      {children}
    </Card>
  );
}
