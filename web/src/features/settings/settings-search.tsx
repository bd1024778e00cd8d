import { Search } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import { settingsPath } from "@/domain/settings-page";
import { hasText, useT } from "@/i18n";
import { Badge, Button, IconBadge, Popover, SearchList } from "@/ui";
import type { OfferedPage } from "./pages";
import { type SearchHit, SHORTEST_QUERY, searchPages, tidyQuery } from "./search";

const MOST_RESULTS = 8;

function Result({ hit: { page, context } }: { hit: SearchHit<OfferedPage> }) {
  const t = useT();
  return (
    <>
      <IconBadge icon={page.icon} className="size-9" />
      <span className="min-w-0 flex-1">
        <span className="block truncate font-semibold">{page.label}</span>
        <span className="block truncate text-caption text-fg-muted">
          {[page.groupLabel, context].filter(Boolean).join(" · ")}
        </span>
      </span>
      {page.offBoard && <Badge>{t("tessaron.settings_pages.hidden_badge")}</Badge>}
    </>
  );
}

export function SettingsSearch({ pages, iconOnly }: { pages: OfferedPage[]; iconOnly: boolean }) {
  const t = useT();
  const navigate = useNavigate();
  // Nothing while the search is closed.
  const [query, setQuery] = useState<string>();

  const withFieldTexts = (page: OfferedPage) => ({
    ...page,
    fieldTexts: (page.fields ?? []).map(({ labelKey, hintKey }) => ({
      label: t(labelKey),
      hint: hintKey && hasText(hintKey) ? t(hintKey) : "",
    })),
  });
  const hits = query ? searchPages(pages.map(withFieldTexts), query) : [];

  function note() {
    if (tidyQuery(query ?? "").length < SHORTEST_QUERY) return t("tessaron.settings_search.hint");
    if (hits.length === 0) return t("common.no_matches");
    return (
      hits.length > MOST_RESULTS && t("tessaron.settings_search.more", { count: hits.length - MOST_RESULTS })
    );
  }

  const name = t("tessaron.settings_search.title");
  return (
    <Popover
      align="end"
      className="flex w-104 flex-col p-1.5"
      open={query !== undefined}
      onOpenChange={(open) => setQuery(open ? "" : undefined)}
      onEscapeKeyDown={(event) => {
        if (!query) return;
        event.preventDefault();
        setQuery("");
      }}
      trigger={
        <Button variant="outline" size={iconOnly ? "icon" : "default"} icon={Search} aria-label={name}>
          {!iconOnly && <span className="pe-6 font-medium text-fg-muted">{name}</span>}
        </Button>
      }
    >
      <SearchList
        query={query ?? ""}
        onQueryChange={setQuery}
        placeholder={name}
        items={hits.slice(0, MOST_RESULTS)}
        itemKey={(hit) => hit.page.id}
        renderItem={(hit) => <Result hit={hit} />}
        note={note()}
        onPick={(hit) => {
          setQuery(undefined);
          navigate(settingsPath(hit.page.id, hit.field ?? true));
        }}
      />
    </Popover>
  );
}
