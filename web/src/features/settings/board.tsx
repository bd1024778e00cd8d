import { useNavigate } from "react-router";
import { settingsPath } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { cn, IconBadge, NavItem, PageBody, Tile } from "@/ui";
import { boardGroups, type OfferedPage } from "./pages";

/** The home of Settings: a tile for every page, with its hint or, when compact, only its name. */
export function Board({ pages, compact }: { pages: OfferedPage[]; compact: boolean }) {
  const navigate = useNavigate();
  const longestLabel = Math.max(...pages.map((page) => page.label.length));
  const tileWidth = compact ? `calc(${longestLabel}ch + 4rem)` : "16rem";

  return (
    <PageBody width="wide" className={cn(compact && "gap-3")}>
      {boardGroups(pages).map((group) => (
        <section key={group.id} aria-label={group.label} className="flex gap-x-4 gap-y-2 narrow:flex-col">
          <h2 className={cn("eyebrow w-28 shrink-0 narrow:w-auto narrow:pt-0", compact ? "pt-4" : "pt-3.5")}>
            {group.label}
          </h2>
          <div
            className="grid flex-1 gap-2"
            style={{ gridTemplateColumns: `repeat(auto-fill, minmax(min(${tileWidth}, 100%), 1fr))` }}
          >
            {group.pages.map((page) => (
              <Tile
                key={page.id}
                className={cn("items-center", compact && "gap-2.5 p-2")}
                onClick={() => navigate(settingsPath(page.id))}
              >
                <IconBadge icon={page.icon} className={cn(compact && "size-8 text-caption")} />
                <span className="min-w-0">
                  <span className="block break-words font-semibold">{page.label}</span>
                  {!compact && <span className="block text-fg-muted text-xs">{page.hint}</span>}
                </span>
              </Tile>
            ))}
          </div>
        </section>
      ))}
    </PageBody>
  );
}

/** The same pages as a list beside the open one. */
export function Rail({ pages, currentId }: { pages: OfferedPage[]; currentId: string }) {
  const t = useT();
  const navigate = useNavigate();
  return (
    <nav
      aria-label={t("tessaron.settings.title")}
      className="w-56 shrink-0 space-y-3 overflow-y-auto border-e px-2 py-4"
    >
      {boardGroups(pages).map((group) => (
        <div key={group.id}>
          <h2 className="eyebrow px-3 pb-1 text-fg-subtle">{group.label}</h2>
          {group.pages.map((page) => (
            <NavItem
              key={page.id}
              icon={page.icon}
              active={page.id === currentId}
              onClick={() => navigate(settingsPath(page.id))}
            >
              {page.label}
            </NavItem>
          ))}
        </div>
      ))}
    </nav>
  );
}
