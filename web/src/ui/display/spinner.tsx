import { LoaderCircle } from "lucide-react";
import { cn } from "../cn";

export function Spinner({ className }: { className?: string }) {
  return <LoaderCircle className={cn("animate-spin", className)} />;
}
