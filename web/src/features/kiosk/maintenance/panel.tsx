import type { ReactNode } from "react";
import { cn } from "@/ui";

/** The card that each stage of the overlay is drawn on. */
export function Panel({ children, className }: { children: ReactNode; className?: string }) {
  return <div className={cn("rounded-2xl border bg-surface p-6 shadow-overlay", className)}>{children}</div>;
}
