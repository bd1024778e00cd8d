import { NavLink } from "react-router";
import { byOrder, declared, type NavigationEntry } from "@/domain/feature";
import { useOffered } from "@/domain/gate";
import { useT } from "@/i18n";
import { cn, FrameItemContent, frameItemClass } from "@/ui";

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
        cn(frameItemClass(isActive), waiting > 0 && "bg-status-danger text-white motion-safe:animate-pulse")
      }
    >
      <FrameItemContent icon={icon} label={t(labelKey)} status={Status && <Status />} />
      {waiting > 0 && <span className="font-bold tabular-nums">{waiting}</span>}
    </NavLink>
  );
}
