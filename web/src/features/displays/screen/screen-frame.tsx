import { type ReactNode, useEffect, useRef, useState } from "react";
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
  const frame = useRef<HTMLDivElement>(null);
  const [scale, setScale] = useState(0);

  useEffect(() => {
    const element = frame.current;
    if (!element) return;
    const observer = new ResizeObserver(([entry]) => entry && setScale(entry.contentRect.width / width));
    observer.observe(element);
    return () => observer.disconnect();
  }, [width]);

  return (
    <div
      ref={frame}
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
