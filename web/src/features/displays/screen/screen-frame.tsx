import { type ReactNode, useEffect, useState } from "react";
import { cn } from "@/ui";

/** A guest screen drawn small: laid out at its own size, then scaled to the width that there is. */
export function ScreenFrame({
  width,
  height,
  className,
  children,
}: {
  width: number;
  height: number;
  className?: string;
  children: ReactNode;
}) {
  // Held as state: in a dialog the frame may be attached after the first effects have run.
  const [frame, setFrame] = useState<HTMLDivElement | null>(null);
  const [scale, setScale] = useState(0);

  useEffect(() => {
    if (!frame) return;
    const fit = () => setScale(frame.clientWidth / width);
    fit();
    const observer = new ResizeObserver(fit);
    observer.observe(frame);
    return () => observer.disconnect();
  }, [frame, width]);

  return (
    <div
      ref={setFrame}
      className={cn(
        "relative w-full overflow-hidden rounded-xl border-4 border-fg/80 bg-app-bg shadow-card",
        className,
      )}
      style={{ aspectRatio: `${width} / ${height}` }}
    >
      <div
        className="absolute start-0 top-0 flex origin-top-left flex-col text-fg rtl:origin-top-right"
        style={{ width, height, transform: `scale(${scale})` }}
      >
        {children}
      </div>
    </div>
  );
}
