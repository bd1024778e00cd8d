import { cn } from "../cn";
import { Button, type ButtonProps } from "./button";

/** A filter or a tag that is on or off. */
export function Chip({
  selected,
  count,
  className,
  children,
  ...props
}: ButtonProps & { selected: boolean; count?: number }) {
  return (
    <Button
      variant={selected ? "default" : "outline"}
      size="sm"
      aria-pressed={selected}
      className={cn("rounded-pill px-4 shadow-none", className)}
      {...props}
    >
      {children}
      {count !== undefined && <span className="tabular-nums opacity-70">{count}</span>}
    </Button>
  );
}
