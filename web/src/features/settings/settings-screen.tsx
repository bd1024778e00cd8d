import { useEffect } from "react";
import { Navigate, useNavigate, useParams, useSearchParams } from "react-router";
import { useIsMaster } from "@/domain/device";
import { updatePreferences, usePreferences } from "@/domain/preferences";
import { useCan, useSession } from "@/domain/session";
import { settingsPath } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { LoadingState, Page, PageHeader, useIsNarrow } from "@/ui";
import { Board, Rail } from "./board";
import { LayoutChoice, ModulesButton } from "./header-actions";
import { OpenPage } from "./open-page";
import { choosePage, useOfferedPages } from "./pages";
import { SettingsSearch } from "./settings-search";
import { UnsavedGuard } from "./unsaved-guard";

/** Bare `/settings` may resume the last page; this address is the home grid whatever the preference. */
const HOME_PATH = "/settings?home";

function SettingsFrame({ asked }: { asked: string | undefined }) {
  const t = useT();
  const navigate = useNavigate();
  const pages = useOfferedPages();
  const layout = usePreferences((preferences) => preferences.display.settingsNav);
  const narrow = useIsNarrow();
  const isMaster = useIsMaster();
  const runsTheVenue = useCan("venue.write") && isMaster;

  const hasRail = layout === "rail" && !narrow;
  const page = choosePage(pages, { asked, hasHome: !hasRail, runsTheVenue });
  const pageId = page?.id;

  useEffect(() => {
    if (pageId) void updatePreferences({ pages: { settings: { lastPage: pageId } } });
  }, [pageId]);

  const search = <SettingsSearch pages={pages} iconOnly={narrow || page !== undefined} />;
  if (!page) {
    return (
      <Page>
        <PageHeader
          title={t("tessaron.settings.title")}
          actions={
            <>
              <ModulesButton pages={pages} />
              {search}
              {!narrow && <LayoutChoice />}
            </>
          }
        />
        <Board pages={pages} compact={layout === "compact"} />
      </Page>
    );
  }
  // The page is named in the address, so that a change of layout never drops it and its unsaved edits.
  if (!asked) return <Navigate replace to={settingsPath(page.id)} />;

  return (
    <Page className="flex-row">
      {hasRail && <Rail pages={pages} currentId={page.id} />}
      <OpenPage
        key={page.id}
        page={page}
        actions={
          <>
            {search}
            {hasRail && <LayoutChoice />}
          </>
        }
        onBack={hasRail ? undefined : () => navigate(HOME_PATH)}
      />
      <UnsavedGuard pageId={page.id} pageLabel={page.label} />
    </Page>
  );
}

export function SettingsScreen() {
  const { page } = useParams();
  const [query] = useSearchParams();
  const { resume, lastPage } = usePreferences((preferences) => preferences.pages.settings);
  const permissionsLoaded = useSession((session) => session.permissions !== undefined);

  if (!permissionsLoaded) return <LoadingState />;
  if (!page && resume && lastPage && !query.has("home"))
    return <Navigate replace to={settingsPath(lastPage)} />;
  return <SettingsFrame asked={page} />;
}
