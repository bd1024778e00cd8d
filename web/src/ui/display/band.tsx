import type { ReactNode } from "react";
import { cn } from "../cn";

const TONES = { warn: "bg-status-warn text-black", danger: "bg-status-danger text-white" };

interface BandProps {
  tone: keyof typeof TONES;
  action?: { label: string; disabled?: boolean; run: () => void };
  children: ReactNode;
}

/** A loud strip across the window, for a state of the whole device. */
export function Band({ tone, action, children }: BandProps) {
  return (
    <div
      role={tone === "danger" ? "alert" : "status"}
      className={cn(
        "flex shrink-0 items-center justify-center px-4 text-center font-semibold text-caption",
        TONES[tone],
      )}
    >
      <p className="py-1.5">{children}</p>
      {action && (
        <button
          type="button"
          className="min-h-11 shrink-0 px-3 underline underline-offset-4 disabled:opacity-60"
          disabled={action.disabled}
          onClick={action.run}
        >
          {action.label}
        </button>
      )}
    </div>
  );
}
