import { ChefHat, Maximize2, Minimize2, Settings2 } from "lucide-react";
import { type CSSProperties, useEffect, useMemo, useState } from "react";
import { dates, useNow } from "@/domain/dates";
import { usePreferences } from "@/domain/preferences";
import { useSetting } from "@/domain/settings";
import { stationName, stations, useStationScreensExist } from "@/domain/stations";
import { type Translate, useT } from "@/i18n";
import type { KdsTicketView } from "@/native/bindings.gen";
import { DeviceResetButton } from "@/parts/device-reset";
import { Band, Button, cn, EmptyState, IconButton, LoadingState, Mark, useMediaQuery } from "@/ui";
import {
  ageMinutes,
  type Card,
  cardsOf,
  countsDown,
  LANES,
  type Lane,
  relatedLanes,
  remainingItems,
  voidedTickets,
} from "./board";
import { CancelledTickets } from "./cancelled";
import { DENSITY } from "./density";
import { IncomingOrders } from "./incoming-orders";
import { laneRoom } from "./lane-room";
import { ScreenSettings } from "./screen-settings";
import { useKitchenSettings } from "./settings";
import { type BoardContext, type CardFacts, TicketCard } from "./ticket-card";
import { useBoard } from "./use-board";
import { useExpandedLane } from "./use-expanded-lane";

const STATION_KEY = "tessaron.kds.station";

/** The lanes that stand side by side; the Scheduled lane, when there is one, runs above them. */
const BOARD_LANES = LANES.filter((lane) => lane !== "scheduled");
/** The room between two lanes side by side, as the row's `gap-3` keeps it. */
const LANE_GAP_REM = 0.75;

/** The kitchen's board: a device's whole screen, or a window of a till. */
export function KitchenScreen() {
  const exist = useStationScreensExist();
  const t = useT();
  if (!exist)
    return (
      <EmptyState
        icon={ChefHat}
        title={t("tessaron.shell.kds_window")}
        description={t("tessaron.display.kds_not_enabled")}
        action={<DeviceResetButton variant="outline" label={t("tessaron.kds.setup_again")} />}
      />
    );
  return <KitchenBoard />;
}

/** Which station this screen shows, kept with the device; none is every station. */
function useStationChoice() {
  const all = useSetting(stations);
  const [chosen, setChosen] = useState(() => localStorage.getItem(STATION_KEY) ?? undefined);
  const choose = (id: string | undefined) => {
    if (id) localStorage.setItem(STATION_KEY, id);
    else localStorage.removeItem(STATION_KEY);
    setChosen(id);
  };
  const station = all.some(({ id }) => id === chosen) ? chosen : undefined;
  return { all, station, choose };
}

function KitchenBoard() {
  const t = useT("tessaron.kds");
  const tick = useNow(10_000);
  const { thresholds, defaultLeadMinutes } = useKitchenSettings();
  const { all, station, choose } = useStationChoice();
  const board = useBoard(tick, defaultLeadMinutes);
  // New tickets are timed from the moment they arrive, not from the clock's last tick.
  // biome-ignore lint/correctness/useExhaustiveDependencies: both are reasons to read the clock again
  const nowMs = useMemo(() => Date.now(), [tick, board.tickets]);
  const { ticketDensity: density = "normal", laneLayout = "columns" } = usePreferences(
    (preferences) => preferences.pages.kds,
  );
  const [highlighted, setHighlighted] = useState<string>();
  const [settingsOpen, setSettingsOpen] = useState(false);

  const tickets = useMemo(
    () => (station ? board.tickets.filter((ticket) => ticket.station === station) : board.tickets),
    [board.tickets, station],
  );
  const cards = useMemo(
    () => cardsOf(tickets, nowMs, defaultLeadMinutes),
    [tickets, nowMs, defaultLeadMinutes],
  );
  const cancelled = useMemo(
    () => [
      ...voidedTickets(tickets),
      ...board.vanished.filter((ticket) => !station || ticket.station === station),
    ],
    [tickets, board.vanished, station],
  );
  const openCount = new Set(cards.map(({ ticket }) => ticket.id)).size;
  const expo = station === undefined;
  const context: BoardContext = useMemo(
    () => ({ thresholds, defaultLeadMinutes, expo, stations: all, density, onHighlight: setHighlighted }),
    [thresholds, defaultLeadMinutes, expo, all, density],
  );
  const facts = useMemo(
    () => cardFacts(cards, board.tickets, nowMs, defaultLeadMinutes, highlighted, t),
    [cards, board.tickets, nowMs, defaultLeadMinutes, highlighted, t],
  );
  const title = station ? stationName(all, station) : t("title_expo");

  return (
    <div className="flex h-full flex-col bg-app-bg">
      {board.failed && <Band tone="danger">{t("load_failed")}</Band>}
      <header className="flex shrink-0 flex-wrap items-center gap-3 border-b bg-surface px-4 py-2">
        {/* The settings stay at the end of the title's line; on a phone the stations take a line of their own. */}
        <div className="flex min-w-0 flex-1 flex-wrap items-center gap-x-3">
          <h1 className="font-extrabold text-display">{title}</h1>
          <span className="font-semibold text-body-lg text-fg-muted tabular-nums">
            {t("open_tickets", { count: openCount })}
          </span>
        </div>
        <nav
          aria-label={t("expo")}
          className="ms-auto flex flex-wrap gap-1.5 empty:hidden narrow:order-last narrow:basis-full"
        >
          {all.map(({ id }) => (
            <Button
              key={id}
              variant={station === id ? "default" : "outline"}
              aria-pressed={station === id}
              onClick={() => choose(id)}
            >
              {stationName(all, id)}
            </Button>
          ))}
          {all.length > 0 && (
            <Button
              variant={station === undefined ? "default" : "outline"}
              aria-pressed={station === undefined}
              onClick={() => choose(undefined)}
            >
              {t("expo")}
            </Button>
          )}
        </nav>
        <IconButton icon={Settings2} label={t("settings")} onClick={() => setSettingsOpen(true)} />
      </header>
      <CancelledTickets tickets={cancelled} expo={station === undefined} stations={all} />
      <IncomingOrders station={station} />
      {board.loading ? (
        <LoadingState />
      ) : (
        <Lanes cards={cards} facts={facts} context={context} layout={laneLayout} />
      )}
      {settingsOpen && <ScreenSettings onClose={() => setSettingsOpen(false)} />}
    </div>
  );
}

interface LanesProps {
  cards: Card[];
  facts: Map<string, CardFacts>;
  context: BoardContext;
  layout: "columns" | "stacked";
}

/** Each card's facts, by its key. */
function cardFacts(
  cards: Card[],
  tickets: KdsTicketView[],
  nowMs: number,
  defaultLeadMinutes: number,
  highlighted: string | undefined,
  t: Translate,
): Map<string, CardFacts> {
  return new Map(
    cards.map((card) => {
      const { ticket } = card;
      const lanes = relatedLanes(cards, ticket.orderId);
      return [
        card.key,
        {
          nowMs: countsDown(ticket) ? nowMs : 0,
          ageMinutes: ageMinutes(card, nowMs, defaultLeadMinutes),
          remaining: card.lane === "ready" ? remainingItems(tickets, ticket.orderId) : 0,
          relatedLanes: lanes?.map((lane) => t(`column_${lane}`)).join(" · "),
          ringed: highlighted === ticket.orderId,
        },
      ];
    }),
  );
}

function Lanes({ cards, facts, context, layout }: LanesProps) {
  const measures = DENSITY[context.density];
  const wide = useMediaQuery(`(width >= ${measures.columnsRem}rem)`);
  const { expanded, expand, collapse } = useExpandedLane();
  const [scheduledOpen, setScheduledOpen] = useState(false);
  const byLane = (lane: Lane) => cards.filter((card) => card.lane === lane);
  const scheduled = byLane("scheduled");
  const side = layout === "columns" && wide;
  const room = laneRoom(
    BOARD_LANES.map((lane) => cards.filter((card) => card.lane === lane).length),
    measures.cardRem,
    LANE_GAP_REM,
  );

  useEffect(() => {
    if (expanded === "scheduled" && scheduled.length === 0) collapse();
  }, [expanded, scheduled.length, collapse]);

  if (expanded)
    return (
      <div className="min-h-0 flex-1 overflow-y-auto p-3">
        <LaneView
          lane={expanded}
          cards={byLane(expanded)}
          facts={facts}
          context={context}
          expanded
          onToggle={collapse}
        />
      </div>
    );

  return (
    <div className={cn("flex min-h-0 flex-1 flex-col gap-3 p-3", !side && "overflow-y-auto")}>
      {scheduled.length > 0 &&
        (scheduledOpen ? (
          <LaneView
            lane="scheduled"
            cards={scheduled}
            facts={facts}
            context={context}
            onToggle={() => expand("scheduled")}
            onFold={() => setScheduledOpen(false)}
          />
        ) : (
          <ScheduledBar cards={scheduled} onOpen={() => setScheduledOpen(true)} />
        ))}
      <div className={cn("flex gap-3", side ? "min-h-0 flex-1" : "flex-col")}>
        {BOARD_LANES.map((lane, index) => (
          <LaneView
            key={lane}
            lane={lane}
            cards={byLane(lane)}
            facts={facts}
            context={context}
            room={side ? room[index] : undefined}
            empty={lane === "new" && cards.length === 0}
            onToggle={() => expand(lane)}
          />
        ))}
      </div>
    </div>
  );
}

function ScheduledBar({ cards, onOpen }: { cards: Card[]; onOpen(): void }) {
  const t = useT("tessaron.kds");
  const wanted = cards
    .map(({ ticket }) => ticket.scheduledFor)
    .filter((each): each is string => Boolean(each))
    .sort()[0];
  const count = new Set(cards.map(({ ticket }) => ticket.id)).size;
  return (
    <button
      type="button"
      aria-expanded={false}
      onClick={onOpen}
      className="flex min-h-12 shrink-0 items-center gap-2 rounded-xl border border-status-info-border bg-status-info-surface px-4 text-start font-bold text-body-lg text-status-info-fg"
    >
      {[
        t("column_scheduled"),
        String(count),
        wanted ? t("preorder_wanted", { time: dates().time(wanted) }) : "",
      ]
        .filter(Boolean)
        .join(" · ")}
    </button>
  );
}

interface LaneViewProps {
  lane: Lane;
  cards: Card[];
  facts: Map<string, CardFacts>;
  context: BoardContext;
  /** Its share of the row, when the lanes stand side by side. */
  room?: CSSProperties | undefined;
  expanded?: boolean;
  empty?: boolean;
  onToggle(): void;
  onFold?(): void;
}

function LaneView({ lane, cards, facts, context, room, expanded, empty, onToggle, onFold }: LaneViewProps) {
  const t = useT("tessaron.kds");
  const { cardRem } = DENSITY[context.density];
  const column = room !== undefined;
  return (
    <section
      aria-label={t(`column_${lane}`)}
      className={cn("flex min-w-0 flex-col gap-2", column && "min-h-0")}
      style={room}
    >
      <header className="flex shrink-0 items-center gap-2">
        {onFold ? (
          <button type="button" aria-expanded onClick={onFold} className="min-h-11 font-bold text-title">
            {t(`column_${lane}`)}
          </button>
        ) : (
          <h2 className="font-bold text-title">{t(`column_${lane}`)}</h2>
        )}
        <span className="rounded-pill bg-fg/7 px-2.5 font-bold text-body tabular-nums">{cards.length}</span>
        <IconButton
          className="ms-auto"
          icon={expanded ? Minimize2 : Maximize2}
          label={t(expanded ? "exit_expanded" : "expand_lane")}
          onClick={onToggle}
        />
      </header>
      {cards.length > 0 && (
        <div
          className={cn("grid content-start gap-3", column && "min-h-0 flex-1 overflow-y-auto pe-1")}
          style={{ gridTemplateColumns: `repeat(auto-fill, minmax(min(100%, ${cardRem}rem), 1fr))` }}
        >
          {cards.map((card) => (
            <TicketCard
              key={card.key}
              card={card}
              facts={facts.get(card.key) as CardFacts}
              context={context}
            />
          ))}
        </div>
      )}
      {empty && (
        <div className="flex flex-1 items-center justify-center opacity-15">
          <Mark className="size-40" />
        </div>
      )}
    </section>
  );
}
