// The board of platform orders: filters, the platforms' cancels, and the lanes from new to handed over.

import { CalendarClock, Maximize2, Minimize2 } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { useNavigate } from "react-router";
import { useDates, useNow } from "@/domain/dates";
import { platformLabel } from "@/domain/external-order/platform-label";
import { settingsPath } from "@/domain/settings-page";
import { useT } from "@/i18n";
import type { ExternalOrderView } from "@/native/bindings.gen";
import { intakeStore } from "@/services/intake/intake-store";
import { Banner, Button, cn, EmptyState, Segmented } from "@/ui";
import { BoardCard, type CardContext } from "./board-card";
import { type BoardFilter, kitchenStartMs, type Lane, lanesOf, platformsOf } from "./board-rules";
import { CancelBanners } from "./cancel-banners";
import { OrderSearch } from "./order-search";

type Focus = Lane | "scheduled" | undefined;

const IDLE_MS = 60_000;

/** A lane that fills the board goes back after a minute without a touch, a scroll or a key, and on Escape. */
function useLaneFocus(scheduledLeft: number) {
  const [focus, setFocus] = useState<Focus>();
  useEffect(() => {
    if (!focus) return;
    let timer = setTimeout(() => setFocus(undefined), IDLE_MS);
    const busy = (event: Event) => {
      if (event instanceof KeyboardEvent && event.key === "Escape") return setFocus(undefined);
      clearTimeout(timer);
      timer = setTimeout(() => setFocus(undefined), IDLE_MS);
    };
    const kinds = ["pointerdown", "keydown", "wheel", "scroll"] as const;
    for (const kind of kinds) window.addEventListener(kind, busy, { capture: true, passive: true });
    return () => {
      clearTimeout(timer);
      for (const kind of kinds) window.removeEventListener(kind, busy, { capture: true });
    };
  }, [focus]);
  useEffect(() => {
    if (focus === "scheduled" && scheduledLeft === 0) setFocus(undefined);
  }, [focus, scheduledLeft]);
  return [focus, setFocus] as const;
}

export function Board({ context, connected }: { context: CardContext; connected: boolean }) {
  const t = useT("tessaron.delivery");
  const navigate = useNavigate();
  const rows = intakeStore.use((state) => state.rows);
  const nowMs = useNow(30_000);
  const [filter, setFilter] = useState<BoardFilter>({ search: "" });
  const lanes = useMemo(
    () => lanesOf(rows, filter, context.defaultPrepMinutes, nowMs),
    [rows, filter, context.defaultPrepMinutes, nowMs],
  );
  const platforms = platformsOf(rows);
  const [focus, setFocus] = useLaneFocus(lanes.scheduled.length);
  const filtered = filter.search.trim() !== "" || filter.platform !== undefined;
  const progressTitle =
    context.venueKind === "store"
      ? t("lane_packing")
      : context.venueKind === "mixed"
        ? t("lane_preparing")
        : t("lane_kitchen");

  const lane = (id: Lane, title: string, list: ExternalOrderView[]) =>
    (!focus || focus === id) && (
      <LaneColumn
        key={id}
        title={title}
        rows={list}
        context={context}
        focused={focus === id}
        onFocus={() => setFocus(focus === id ? undefined : id)}
      />
    );

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3 narrow:overflow-y-auto">
      {!connected && (
        <Banner
          tone="warn"
          title={t("not_connected")}
          action={
            <Button size="sm" variant="outline" onClick={() => navigate(settingsPath("delivery"))}>
              {t("connect_hint")}
            </Button>
          }
        />
      )}
      <CancelBanners />
      <div className="flex flex-wrap items-center gap-2">
        <OrderSearch value={filter.search} onChange={(search) => setFilter({ ...filter, search })} />
        {platforms.length > 1 && (
          <Segmented
            aria-label={t("platform_filter")}
            value={filter.platform ?? ""}
            onChange={(platform) =>
              setFilter({ ...filter, ...(platform ? { platform } : { platform: undefined }) })
            }
            options={[
              { value: "", label: t("all_platforms") },
              ...platforms.map((platform) => ({ value: platform, label: platformLabel(platform) })),
            ]}
          />
        )}
        {filtered && (
          <p className="text-caption text-fg-muted">
            {t("filtered", { shown: lanes.shown, total: lanes.total })}{" "}
            <Button size="sm" variant="link" onClick={() => setFilter({ search: "" })}>
              {t("clear_filters")}
            </Button>
          </p>
        )}
      </div>
      {lanes.scheduled.length > 0 && (!focus || focus === "scheduled") && (
        <ScheduledLane
          rows={lanes.scheduled}
          context={context}
          expanded={focus === "scheduled"}
          onToggle={() => setFocus(focus === "scheduled" ? undefined : "scheduled")}
        />
      )}
      {focus !== "scheduled" && (
        <div
          className={cn(
            "grid min-h-0 flex-1 gap-3 narrow:flex-none",
            focus ? "grid-cols-1" : "grid-cols-3 narrow:grid-cols-1",
          )}
        >
          {lane("new", t("lane_new"), lanes.new)}
          {lane("inProgress", progressTitle, lanes.inProgress)}
          {lane("ready", t("lane_ready"), lanes.ready)}
        </div>
      )}
    </div>
  );
}

/** Gives a lane the whole board, or hands it back. */
function FocusButton({ focused, onClick }: { focused: boolean; onClick(): void }) {
  const t = useT("tessaron.delivery");
  return (
    <Button
      size="icon"
      variant="ghost"
      icon={focused ? Minimize2 : Maximize2}
      aria-label={focused ? t("unfocus_lane") : t("focus_lane")}
      onClick={onClick}
    />
  );
}

function LaneColumn({
  title,
  rows,
  context,
  focused,
  onFocus,
}: {
  title: string;
  rows: ExternalOrderView[];
  context: CardContext;
  focused: boolean;
  onFocus(): void;
}) {
  const t = useT("tessaron.delivery");
  return (
    <section
      aria-label={title}
      className="flex min-h-0 flex-col gap-2 rounded-xl bg-fg/4 p-2 narrow:min-h-fit"
    >
      <header className="flex items-center gap-2 px-1">
        <h2 className="line-clamp-2 min-w-0 flex-1 break-words font-bold leading-tight">{title}</h2>
        <span className="font-bold text-fg-muted tabular-nums">{rows.length}</span>
        <FocusButton focused={focused} onClick={onFocus} />
      </header>
      <div
        className={cn(
          "flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto narrow:overflow-visible",
          focused && "grid grid-cols-[repeat(auto-fill,minmax(22rem,1fr))] content-start",
        )}
      >
        {rows.length === 0 ? (
          <EmptyState className="narrow:py-3" title={t("no_orders")} />
        ) : (
          rows.map((row) => <BoardCard key={row.id} row={row} context={context} />)
        )}
      </div>
    </section>
  );
}

function ScheduledLane({
  rows,
  context,
  expanded,
  onToggle,
}: {
  rows: ExternalOrderView[];
  context: CardContext;
  expanded: boolean;
  onToggle(): void;
}) {
  const t = useT("tessaron.delivery");
  const dates = useDates();
  const [open, setOpen] = useState(false);
  const first = kitchenStartMs(rows[0] as ExternalOrderView, context.defaultPrepMinutes);
  const shown = open || expanded;
  return (
    <section
      aria-label={t("lane_scheduled")}
      className="flex flex-col gap-2 rounded-xl bg-status-info-surface p-2"
    >
      <header className="flex flex-wrap items-center gap-2 px-1">
        <CalendarClock aria-hidden className="size-5 text-status-info-fg" />
        <button type="button" className="min-h-11 flex-1 text-start font-bold" onClick={() => setOpen(!open)}>
          {t("lane_scheduled")} <span className="tabular-nums">{rows.length}</span>
          {first !== undefined && (
            <span className="ms-2 font-normal text-fg-muted">
              {t("next_starts", { time: dates.time(new Date(first).toISOString()) })}
            </span>
          )}
        </button>
        <FocusButton focused={expanded} onClick={onToggle} />
      </header>
      {shown && (
        <div className="grid grid-cols-[repeat(auto-fill,minmax(22rem,1fr))] gap-2">
          {rows.map((row) => (
            <BoardCard key={row.id} row={row} context={context} />
          ))}
        </div>
      )}
    </section>
  );
}
