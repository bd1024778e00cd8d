import { Cloud, Eye, PowerOff } from "lucide-react";
import { type ReactNode, Suspense, useMemo, useRef } from "react";
import { useManaged } from "@/domain/backoffice/connection";
import { useGate } from "@/domain/gate";
import { moduleText } from "@/domain/module-switch";
import { PageAccessContext } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { PageLink } from "@/parts/page-link";
import { Badge, Banner, LoadingState, Page, PageBody, PageHeader } from "@/ui";
import type { OfferedPage } from "./pages";
import { SaveBar } from "./save-bar";
import { useHighlight } from "./use-highlight";

interface OpenPageProps {
  page: OfferedPage;
  actions: ReactNode;
  onBack: (() => void) | undefined;
}

/** One page with what the frame adds to it: header, notices and save bar. */
export function OpenPage({ page, actions, onBack }: OpenPageProps) {
  const t = useT();
  const element = useRef<HTMLDivElement>(null);
  useHighlight(element);

  const viewOnly = !useGate({ permission: page.editPermission });
  const managedNoticeKey = useManaged() ? page.managedNoticeKey : undefined;
  const managed = managedNoticeKey !== undefined;
  const access = useMemo(() => ({ viewOnly, managed }), [viewOnly, managed]);
  const { layout = "form" } = page;

  return (
    <Page ref={element}>
      <PageHeader
        className="border-b"
        title={page.label}
        description={page.hint}
        badge={
          managed && (
            <Badge tone="info" icon={Cloud}>
              {t("tessaron.settings_page.managed_by_backoffice")}
            </Badge>
          )
        }
        actions={actions}
        onBack={onBack}
        backLabel={t("tessaron.settings.all_settings")}
      />
      <PageBody
        data-slot="page-content"
        className="pt-5"
        width={layout === "fill" ? "full" : layout}
        fill={layout === "fill"}
      >
        {managedNoticeKey && <Banner icon={Cloud}>{t(managedNoticeKey)}</Banner>}
        {viewOnly && (
          <Banner tone="neutral" icon={Eye}>
            {t(`tessaron.settings.view_only_${page.id}`)}
          </Banner>
        )}
        {page.switchedOff && page.module && (
          <Banner
            tone="warn"
            icon={PowerOff}
            action={
              <PageLink page="modules" highlight={moduleText(page.module, "name")}>
                {t("tessaron.settings_nav.modules")}
              </PageLink>
            }
          >
            {t("tessaron.settings_pages.off_board_notice")}
          </Banner>
        )}
        <PageAccessContext value={access}>
          <Suspense fallback={<LoadingState />}>
            <page.component />
          </Suspense>
        </PageAccessContext>
      </PageBody>
      <SaveBar />
    </Page>
  );
}
