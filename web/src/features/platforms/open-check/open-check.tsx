import { RefreshCw } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useBusinessDate } from "@/domain/business-date";
import { useDates } from "@/domain/dates";
import { platformLabel } from "@/domain/external-order/platform-label";
import { failureText } from "@/domain/failures";
import { getSetting } from "@/domain/settings";
import { brandName } from "@/domain/venue/brands";
import { venue } from "@/domain/venue/settings";
import { currentLanguage, t as translate, useT } from "@/i18n";
import { getItem, setItem } from "@/native/store";
import { listings } from "@/services/intake/intake-service";
import { intakeStore } from "@/services/intake/intake-store";
import { useListings, whenText } from "@/services/intake/listing-rows";
import type { ListingRow } from "@/services/intake/listing-status";
import {
  canSendOpen,
  closeDuration,
  DISMISSED_ENTRY,
  DISMISSED_EVENT,
  type OpenCheckItem,
  openCheckItems,
  readDismissed,
} from "@/services/intake/open-check";
import { isOutOfScope } from "@/services/order-bridge/bridge-errors";
import { Button, Modal, toast } from "@/ui";
import { zoneLine } from "../listings/wording";

const READY_AFTER_MS = 10_000;
const REREAD_AFTER_MS = [0, 4_000, 12_000];

/** "Wolt · Pizza Place", or the first brand where the listing is known only by its id. */
function nameOf(row: ListingRow): string {
  const brand = row.brands[0];
  const named =
    row.name !== row.bridgeVenueId || brand === undefined
      ? row.name
      : brandName(getSetting(venue.brands), brand, currentLanguage());
  return `${platformLabel(row.platform)} · ${named}`;
}

function useDismissed() {
  const [dismissed, setDismissed] = useState<Record<string, string>>({});
  useEffect(() => {
    const load = () => void getItem(DISMISSED_ENTRY).then((stored) => setDismissed(readDismissed(stored)));
    load();
    window.addEventListener(DISMISSED_EVENT, load);
    return () => window.removeEventListener(DISMISSED_EVENT, load);
  }, []);
  const change = useCallback(async (key: string, date: string | undefined) => {
    const current = readDismissed(await getItem(DISMISSED_ENTRY));
    if (date === undefined) delete current[key];
    else current[key] = date;
    await setItem(DISMISSED_ENTRY, current);
    window.dispatchEvent(new Event(DISMISSED_EVENT));
  }, []);
  return { dismissed, change };
}

/** Whether every bridge venue's listings have been read since `sinceMs`, and whether 10 s have passed. */
function useReadiness(sinceMs: number) {
  const asOf = intakeStore.use((state) => state.platformVenuesAsOf);
  const errors = intakeStore.use((state) => state.platformVenueErrors);
  const [waited, setWaited] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setWaited(true), READY_AFTER_MS);
    return () => clearTimeout(timer);
  }, []);
  const venues = Object.keys({ ...asOf, ...errors });
  const allRead = venues.length > 0 && venues.every((venue) => Date.parse(asOf[venue] ?? "") >= sinceMs);
  return { allRead, ready: allRead || waited };
}

function rereadSoon() {
  for (const delay of REREAD_AFTER_MS) setTimeout(() => void listings.refresh(), delay);
}

function reasonText(item: OpenCheckItem, when: string): string {
  const platform = platformLabel(item.row.platform);
  return translate(`tessaron.intake_open_check.reason_${item.reason}`, { platform, when });
}

interface RowProps {
  item: OpenCheckItem;
  awaiting: boolean;
  nowMs: number;
  onSend(item: OpenCheckItem): void;
  onNotToday(item: OpenCheckItem): void;
}

function CheckRow({ item, awaiting, nowMs, onSend, onNotToday }: RowProps) {
  const t = useT("tessaron.intake_open_check");
  const dates = useDates();
  const { row } = item;
  const platform = platformLabel(row.platform);
  const pastClose = item.reason === "past_close";
  const durations = row.listing.closureDurations;
  const controllable = durations.length > 0;
  const sendable = pastClose ? durations.some((duration) => duration !== "until") : controllable;
  return (
    <li className="flex flex-col gap-1.5 py-3">
      <p className="font-semibold">{nameOf(row)}</p>
      <p className="text-caption text-fg-muted">{zoneLine(row)}</p>
      <p className="text-caption">
        {awaiting ? t("awaiting", { platform }) : reasonText(item, whenText(dates, item.lastWordAt, nowMs))}
      </p>
      {row.error && (
        <p className="text-caption text-status-danger-fg">{t("read_error", { error: row.error })}</p>
      )}
      {item.noHours && <p className="text-caption text-fg-muted">{t("no_hours")}</p>}
      {item.byVenueHours && <p className="text-caption text-fg-muted">{t("venue_hours")}</p>}
      {!controllable && <p className="text-caption text-fg-muted">{t("no_control", { platform })}</p>}
      <div className="flex flex-wrap gap-2">
        {controllable && (
          <Button size="sm" variant="outline" disabled={!sendable || awaiting} onClick={() => onSend(item)}>
            {pastClose ? t("send_close") : t("send_open")}
          </Button>
        )}
        <Button size="sm" variant="outline" onClick={() => onNotToday(item)}>
          {t("not_today")}
        </Button>
      </div>
    </li>
  );
}

/** On the master while intake is on: the listings that should trade now but are not confirmed open. */
export function OpenCheck() {
  const t = useT("tessaron.intake_open_check");
  const [mountedAt] = useState(Date.now);
  const { rows, nowMs } = useListings();
  const businessDate = useBusinessDate();
  const { dismissed, change } = useDismissed();
  const { allRead, ready } = useReadiness(mountedAt);
  const [closed, setClosed] = useState(false);
  const [awaiting, setAwaiting] = useState<ReadonlySet<string>>(new Set());
  const [refreshing, setRefreshing] = useState(false);
  const successShown = useRef(false);
  const items = useMemo(
    () => openCheckItems(rows, dismissed, businessDate, nowMs),
    [rows, dismissed, businessDate, nowMs],
  );

  useEffect(() => {
    void listings.refresh();
  }, []);

  useEffect(() => {
    if (!allRead || successShown.current || items.length > 0) return;
    const live = rows.filter((row) => row.state !== "disabled");
    // What a listing said before its stream came up, or long ago, is not known to be in step: outside its hours
    // it makes no item, and once its word is fresh it may.
    if (live.length === 0 || live.some((row) => row.state === "stale")) return;
    successShown.current = true;
    const lines = live.map((row) => {
      const name = nameOf(row);
      if (row.state === "open") return t("success_open", { name });
      if (row.state === "closed" && row.openness.source === "hours") return t("success_closed", { name });
      return t("success_other", { name, state: translate(`tessaron.delivery_listings.state_${row.state}`) });
    });
    toast.success(t("success_title"), { description: lines.join("\n") });
  }, [allRead, items, rows, t]);

  async function send(item: OpenCheckItem) {
    const { row } = item;
    const closing = item.reason === "past_close";
    const duration = closing ? closeDuration(item) : undefined;
    if (closing && !duration) {
      toast.error(t("send_failed", { name: nameOf(row) }), { description: t("close_needs_time") });
      return;
    }
    try {
      await listings.call(row.bridgeVenueId, (client) =>
        client.setStoreStatus(row.platform, closing ? { state: "closed", duration } : { state: "open" }),
      );
      await change(row.key, closing ? businessDate : undefined);
      setAwaiting((keys) => new Set([...keys, row.key]));
      rereadSoon();
    } catch (error) {
      const description = isOutOfScope(error)
        ? translate("tessaron.intake.out_of_scope")
        : failureText(error);
      toast.error(t("send_failed", { name: nameOf(row) }), { description });
    }
  }

  async function refresh() {
    setRefreshing(true);
    try {
      await listings.refresh();
    } finally {
      setRefreshing(false);
    }
  }

  if (!ready || closed || items.length === 0) return null;
  const openable = items.filter((item) => canSendOpen(item) && !awaiting.has(item.row.key));

  return (
    <Modal
      size="lg"
      title={t("title")}
      onClose={() => setClosed(true)}
      footer={
        <>
          <Button variant="ghost" className="sm:me-auto" onClick={() => setClosed(true)}>
            {t("close")}
          </Button>
          <Button variant="outline" icon={RefreshCw} busy={refreshing} onClick={() => void refresh()}>
            {t("refresh")}
          </Button>
          {openable.length > 1 && (
            <Button onClick={() => void Promise.all(openable.map((item) => send(item)))}>
              {t("open_all", { count: openable.length })}
            </Button>
          )}
        </>
      }
    >
      {/* It speaks of listings that should trade now; one still open after closing time says so in its row.
          What the dialog is about reads as a line under its title: framed, with an icon, it stood twice as
          tall on a phone. */}
      {items.some((item) => item.reason !== "past_close") && (
        <p className="text-caption text-fg-muted">{t("intro")}</p>
      )}
      <ul className="divide-y">
        {items.map((item) => (
          <CheckRow
            key={item.row.key}
            item={item}
            awaiting={awaiting.has(item.row.key)}
            nowMs={nowMs}
            onSend={(chosen) => void send(chosen)}
            onNotToday={(chosen) => businessDate && void change(chosen.row.key, businessDate)}
          />
        ))}
      </ul>
    </Modal>
  );
}
