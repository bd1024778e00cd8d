import { type ReactElement, type ReactNode, useState } from "react";
import { useNavigate } from "react-router";
import { Button, Popover } from "@/ui";

interface GlyphPanelProps {
  /** The glyph at the foot of the frame that opens the panel. */
  trigger: ReactElement;
  title: string;
  /** The way to the service's settings, last in the panel; the panel closes on the way there. */
  settings?: { label: string; path: string };
  children: ReactNode;
}

/** What a glyph of the frame opens: how one service is doing, in a few lines, and the way to its settings. */
export function GlyphPanel({ trigger, title, settings, children }: GlyphPanelProps) {
  const navigate = useNavigate();
  const [open, setOpen] = useState(false);
  return (
    <Popover
      side="top"
      open={open}
      onOpenChange={setOpen}
      className="flex w-80 flex-col gap-2 p-4 text-caption"
      trigger={trigger}
    >
      <h2 className="font-bold text-body">{title}</h2>
      {children}
      {settings && (
        <Button
          variant="outline"
          size="sm"
          onClick={() => {
            setOpen(false);
            void navigate(settings.path);
          }}
        >
          {settings.label}
        </Button>
      )}
    </Popover>
  );
}
