// The one way to read native data: describe the read and the events that outdate it.

import {
  keepPreviousData,
  type Query,
  QueryClient,
  type QueryKey,
  skipToken,
  useInfiniteQuery,
  useQuery,
} from "@tanstack/react-query";
import type { Event } from "./bindings.gen";
import { type EventFilter, matchesEvent } from "./events";

export interface NativeQuery<T> {
  /** Names the data, arguments included. Readers of one key share one read. */
  key: readonly unknown[];
  /** Answers the data (`null`, never `undefined`, for none) or throws. */
  read: () => Promise<T>;
  /** The events after which it is read again. Without any it is read whenever a reader mounts. */
  reloadOn?: EventFilter;
  /** For data that changes with the clock alone. */
  refreshMs?: number;
}

/** One command's events arrive in a burst, which should cost one read. */
const COALESCE_MS = 10;

export const queryClient = new QueryClient({
  defaultOptions: {
    // The native side is in this machine: the state of the network says nothing about it.
    queries: { networkMode: "always", retry: false, refetchOnWindowFocus: false, refetchOnReconnect: false },
  },
});

/**
 * Reads native data and keeps it fresh. A failed reload keeps the last `data` and sets `error`.
 * Pass `null` while there is nothing to read, and `keepPrevious` to show the old key's data until the new
 * key's has arrived.
 */
export function useNative<T>(query: NativeQuery<T> | null, { keepPrevious = false } = {}) {
  return useQuery<T>(
    {
      queryKey: query?.key ?? ["nothing"],
      queryFn: query?.read ?? skipToken,
      meta: { reloadOn: query?.reloadOn },
      staleTime: query?.reloadOn ? (query.refreshMs ?? Number.POSITIVE_INFINITY) : 0,
      refetchInterval: query?.refreshMs,
      refetchIntervalInBackground: true,
      placeholderData: keepPrevious ? keepPreviousData : undefined,
    },
    queryClient,
  );
}

export interface NativePages<T, Mark> {
  /** Names the data, arguments included. */
  key: readonly unknown[];
  /** Answers the page that starts after `after`, or the first. */
  read: (after: Mark | undefined) => Promise<T[]>;
  /** Where the page after this one starts; `undefined` once the pages have ended. */
  next: (page: T[]) => Mark | undefined;
  /** The events after which every page read so far is read again, from the first. */
  reloadOn: EventFilter;
}

/**
 * Reads native data a page at a time, `fetchNextPage` adding the next, and keeps the pages read fresh.
 * `keepPreviousOf` tells of the key before whether its pages stand in until the new key's first has arrived.
 */
export function useNativePages<T, Mark>(
  query: NativePages<T, Mark>,
  { keepPreviousOf }: { keepPreviousOf?: (key: QueryKey) => boolean } = {},
) {
  return useInfiniteQuery(
    {
      queryKey: query.key,
      queryFn: ({ pageParam }) => query.read(pageParam as Mark | undefined),
      initialPageParam: undefined as Mark | undefined,
      getNextPageParam: (last) => query.next(last),
      meta: { reloadOn: query.reloadOn },
      staleTime: Number.POSITIVE_INFINITY,
      placeholderData: (previous, previousQuery) =>
        previousQuery && keepPreviousOf?.(previousQuery.queryKey) ? previous : undefined,
    },
    queryClient,
  );
}

async function reloadQuery(query: Query, onStart?: () => void) {
  // A read that is under way may have begun before the change.
  await query.promise?.catch(() => {});
  onStart?.();
  await queryClient.invalidateQueries({ queryKey: query.queryKey, exact: true });
}

/** Reads again everything whose key starts with `key`: for the few changes that append no event. */
export async function reload(key: readonly unknown[]): Promise<void> {
  const queries = queryClient.getQueryCache().findAll({ queryKey: key });
  await Promise.all(queries.map((query) => reloadQuery(query)));
}

const due = new Set<Query>();

/** Schedules a reload of whatever the event outdates; `null` outdates everything. */
export function reloadAfter(event: Event | null) {
  for (const query of queryClient.getQueryCache().getAll()) {
    const filter = query.meta?.reloadOn as EventFilter | undefined;
    const outdated = event === null || (filter !== undefined && matchesEvent(filter, event));
    if (!outdated || due.has(query)) continue;
    due.add(query);
    setTimeout(() => reloadQuery(query, () => due.delete(query)), COALESCE_MS);
  }
}
