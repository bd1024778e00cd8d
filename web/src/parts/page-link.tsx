import { ArrowRight } from "lucide-react";
import type { ReactNode } from "react";
import { useNavigate } from "react-router";
import { declared } from "@/domain/feature";
import { useOffered } from "@/domain/gate";
import { settingsPath } from "@/domain/settings-page/page";
import { Button } from "@/ui";

/** A button to another settings page. It is left out for someone who could not open that page. */
export function PageLink({
  page,
  highlight = true,
  children,
}: {
  page: string;
  highlight?: true | string;
  children: ReactNode;
}) {
  const navigate = useNavigate();
  if (!useOffered(declared("settingsPages")).some(({ id }) => id === page)) return null;
  return (
    <Button variant="outline" size="sm" onClick={() => navigate(settingsPath(page, highlight))}>
      {children}
      <ArrowRight />
    </Button>
  );
}
