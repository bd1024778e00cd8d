import type { ReactElement, ReactNode } from "react";
import { Popover } from "@/ui";

interface GlyphPanelProps {
  title: string;
  open: boolean;
  onOpenChange(open: boolean): void;
  /** The glyph at the foot of the frame that opens it. */
  trigger: ReactElement;
  children: ReactNode;
}

/** What a glyph at the foot of the frame opens: how a service is doing, and what can be done about it. */
export function GlyphPanel({ title, open, onOpenChange, trigger, children }: GlyphPanelProps) {
  return (
    <Popover
      side="top"
      open={open}
      onOpenChange={onOpenChange}
      className="flex w-80 flex-col gap-2 p-4 text-caption"
      trigger={trigger}
    >
      <h2 className="font-bold text-body">{title}</h2>
      {children}
    </Popover>
  );
}
