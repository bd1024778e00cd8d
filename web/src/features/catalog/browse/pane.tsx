// What the panes beside the tree are built from.

import { ArrowLeft, CircleCheck, Plus } from "lucide-react";
import type { ComponentProps, ReactElement, ReactNode } from "react";
import { useT } from "@/i18n";
import { cn, IconBadge, IconButton, Spinner, Tile, VirtualGrid } from "@/ui";
import { useWorkingCopy } from "../document/working-copy";
import { useEditor } from "../editor-context";

function SaveStatus() {
  const t = useT("tessaron.catalog");
  const saving = useWorkingCopy((copy) => copy.savesRunning > 0);
  const saved = useWorkingCopy((copy) => copy.justSaved) && !saving;
  return (
    <span
      role="status"
      className={cn("flex min-w-0 items-center gap-1.5 whitespace-nowrap", saved && "text-status-ok-fg")}
    >
      {saving && <Spinner />}
      {saved && <CircleCheck />}
      <span className="truncate">{saving ? t("saving") : saved && t("saved_live")}</span>
    </span>
  );
}

interface PaneProps {
  title: ReactNode;
  /** Where it sits, or what it holds. */
  note?: ReactNode;
  actions?: ReactNode;
  children: ReactNode;
}

export function Pane({ title, note, actions, children }: PaneProps) {
  const t = useT();
  const { select, readOnly } = useEditor();
  return (
    <section aria-label={t("tessaron.catalog.pane_label")} className="flex min-h-0 flex-1 flex-col gap-2">
      <header className="flex flex-wrap items-center justify-end gap-2">
        <IconButton
          icon={ArrowLeft}
          label={t("common.back")}
          className="@3xl/catalog:hidden"
          onClick={() => select({})}
        />
        <div className="min-w-0 flex-1 basis-48">
          <h2 className="truncate font-bold text-title">{title}</h2>
          {/* A hint may take a second line; the save status keeps to one. */}
          <p className="flex min-h-5 flex-wrap items-center gap-x-3 text-caption text-fg-muted">
            {note && <span className="min-w-0">{note}</span>}
            <SaveStatus />
          </p>
        </div>
        {!readOnly && actions}
      </header>
      {children}
    </section>
  );
}

/** The scrolling part of a pane. Every control in it is disabled while a back office owns the catalog. */
export function PaneForm({ children }: { children: ReactNode }) {
  return (
    <div className="relative -mx-1 min-h-0 flex-1 overflow-y-auto px-1 pb-2">
      <fieldset
        disabled={useEditor().readOnly}
        className="flex min-w-0 flex-col gap-5 disabled:[&_button]:pointer-events-none"
      >
        {children}
      </fieldset>
    </div>
  );
}

interface PaneCardProps extends Omit<ComponentProps<typeof Tile>, "title"> {
  leading: ReactNode;
  title: string;
}

export function PaneCard({ leading, title, children, className, ...tile }: PaneCardProps) {
  return (
    <Tile className={cn("min-h-19 items-center", className)} {...tile}>
      {leading}
      <span className="min-w-0 flex-1">
        <span className="block truncate font-semibold">{title}</span>
        <span className="flex flex-wrap items-center gap-x-2 text-caption text-fg-muted">{children}</span>
      </span>
    </Tile>
  );
}

export function AddCard({ label, onClick }: { label: string; onClick(): void }) {
  return (
    <PaneCard
      className="border-border-strong border-dashed bg-transparent text-primary-fg shadow-none"
      leading={<IconBadge icon={Plus} />}
      title={label}
      onClick={onClick}
    />
  );
}

/** Cards with keys, of which only those in view are drawn. */
export function CardGrid({ cards }: { cards: ReactElement[] }) {
  return (
    <VirtualGrid
      items={cards}
      itemKey={(card) => card.key ?? ""}
      renderItem={(card) => card}
      minColumnRem={16}
      rowHeightRem={4.75}
    />
  );
}
