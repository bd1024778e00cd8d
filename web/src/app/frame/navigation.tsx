import { useEffect, useRef } from "react";
import { NavLink, useLocation, useNavigate } from "react-router";
import { byOrder, declared, type NavigationEntry } from "@/domain/feature";
import { passes, useOffered } from "@/domain/gate";
import { useSession } from "@/domain/session";
import { useT } from "@/i18n";
import { cn, FrameItemContent, frameItemClass } from "@/ui";
import { landingPath } from "./landing";

type Entry = NavigationEntry & { path: string };

const withoutOptionalParts = (path: string) => path.replace(/\/:\w+\?/g, "") || "/";

/** The entries of the screens that the signed-in person may open, from top to bottom. */
export function useNavigationEntries(): Entry[] {
  const entries = useOffered(declared("screens")).flatMap(({ path, navigation }) =>
    navigation ? { ...navigation, path: withoutOptionalParts(path) } : [],
  );
  return useOffered(entries).sort(
    (first, second) =>
      Number(first.place === "foot") - Number(second.place === "foot") || byOrder(first, second),
  );
}

/** Whether the signed-in person's role opens an entry, whether or not its module is on. */
/** What the person's role opens, whatever the venue has switched on: the screen itself explains that. */
function isTheirs({ gate }: NavigationEntry): boolean {
  return passes(gate && { ...gate, module: undefined, when: undefined });
}

/**
 * Once someone has signed in and their permissions are known, leaves them where they are if their role opens it,
 * and otherwise takes them to the first screen of theirs. Later on, a screen they reach tells them why it is shut.
 */
export function useLandingOnSignIn() {
  const staffId = useSession((session) => session.staff?.id);
  const permissionsKnown = useSession((session) => session.permissions !== undefined);
  const offered = useNavigationEntries();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const landed = useRef<string>(undefined);
  useEffect(() => {
    if (!staffId || !permissionsKnown || landed.current === staffId) return;
    landed.current = staffId;
    const entries = declared("screens").flatMap(({ path, navigation }) =>
      navigation ? { ...navigation, path: withoutOptionalParts(path) } : [],
    );
    const to = landingPath(
      pathname,
      entries.map(({ path }) => path),
      entries.filter(isTheirs).map(({ path }) => path),
      offered.map(({ path }) => path),
    );
    if (to) void navigate(to, { replace: true });
  }, [staffId, permissionsKnown, offered, pathname, navigate]);
}

export function Navigation({ place }: { place: "main" | "foot" }) {
  return useNavigationEntries()
    .filter((entry) => (entry.place ?? "main") === place)
    .map((entry) => <NavigationLink key={entry.path} entry={entry} />);
}

const useNoAttention = () => 0;

function NavigationLink({ entry }: { entry: Entry }) {
  const t = useT();
  const { path, labelKey, icon, status: Status, useAttention = useNoAttention } = entry;
  const waiting = useAttention();
  return (
    <NavLink
      to={path}
      end={path === "/"}
      className={({ isActive }) =>
        cn(
          frameItemClass(isActive),
          "relative",
          waiting > 0 && "bg-status-danger text-white motion-safe:animate-pulse",
        )
      }
    >
      <FrameItemContent icon={icon} label={t(labelKey)} status={Status && <Status />} />
      {/* On the icon's corner, so that the count takes none of the label's room: a long word stays whole. */}
      {waiting > 0 && (
        <span className="absolute start-6 top-0.5 min-w-4 rounded-full bg-white px-1 text-center font-bold text-[0.625rem] text-status-danger leading-4 tabular-nums narrow:start-[calc(50%+0.25rem)]">
          {waiting}
        </span>
      )}
    </NavLink>
  );
}
