import { ChevronDown, Landmark } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import { errorMessage } from "@/base/errors";
import { countryName } from "@/domain/countries";
import { isSwitchHeld, moduleText, setModuleOn } from "@/domain/module-switch";
import { MODULES } from "@/domain/modules";
import { useSetting } from "@/domain/settings";
import { settingsPath } from "@/domain/settings-page";
import { venue } from "@/domain/venue/settings";
import { useLanguage, useT } from "@/i18n";
import { logger } from "@/native/log";
import { useNative } from "@/native/query";
import { PageLink } from "@/parts/page-link";
import { Badge, cn, IconBadge, Switch, toast } from "@/ui";
import type { ShownModule } from "./shown-modules";

function Fact({ label, children }: { label: string; children: string }) {
  return (
    <p>
      <span className="font-bold">{label}</span> {children}
    </p>
  );
}

function ModuleDetails({ id, on, reason, unreadable }: ShownModule) {
  const t = useT("tessaron.modules");
  const language = useLanguage();
  const country = useSetting(venue.country);
  const { requires, countries } = MODULES[id];
  const hasOwnLead = reason === "requires" || reason === "required_by";

  return (
    <div className="flex flex-col items-start gap-2 ps-13 pt-3 text-caption narrow:ps-0">
      <Fact label={t("adds")}>{moduleText(id, "adds")}</Fact>
      {!on && requires && <Fact label={t("needs")}>{t(`${id}_requires`)}</Fact>}
      {on && <Fact label={t("when_off")}>{moduleText(id, "off")}</Fact>}
      {reason && <p>{t(hasOwnLead ? `${id}_${reason}_lead` : `${reason}_lead`)}</p>}
      {reason === "unknown" && unreadable && <p className="text-fg-muted">{unreadable}</p>}
      {countries && (
        <Fact label={t("available_in")}>
          {countries.map((code) => countryName(code, language)).join(", ")}
        </Fact>
      )}
      {id === "scale" && country !== "GE" && <p className="text-fg-muted">{t("scale_notice")}</p>}
      {(reason === "country_unset" || reason === "currency") && (
        <PageLink page="identity">{t("open_identity")}</PageLink>
      )}
      {on && <PageLink page={id}>{t("open_page")}</PageLink>}
    </div>
  );
}

function Chevron({ expanded, className }: { expanded: boolean; className: string }) {
  return (
    <ChevronDown
      className={cn("shrink-0 text-fg-subtle transition-transform", expanded && "rotate-180", className)}
    />
  );
}

function useSwitch({ id }: ShownModule) {
  const t = useT("tessaron.modules");
  const navigate = useNavigate();
  const [state, setState] = useState<"switching" | "failed">();
  const openPage = () => navigate(settingsPath(id));

  async function switchTo(on: boolean) {
    const name = moduleText(id, "name");
    // Languages alone has no switch: it is on while the catalog has a second language, added on its page.
    if (on && !MODULES[id].setting) {
      toast.info(t("languages_how_on"));
      return openPage();
    }
    setState("switching");
    try {
      await setModuleOn(id, on);
      setState(undefined);
      if (on)
        toast.success(t("enabled_toast", { name }), { action: { label: t("open_page"), onClick: openPage } });
    } catch (error) {
      logger.warn(`could not switch module ${id}: ${errorMessage(error)}`);
      setState("failed");
    }
  }
  return { state, switchTo };
}

export function ModuleCard({ module }: { module: ShownModule }) {
  const t = useT("tessaron.modules");
  const { id, page, on, reason, category } = module;
  const { countries = [], currencies = [], authority } = MODULES[id];
  const { state, switchTo } = useSwitch(module);
  const [expanded, setExpanded] = useState(false);
  const read = page.moduleControl?.isConfigured;
  const configured = useNative(
    on && read ? { key: ["modules", id], read, reloadOn: ["config.", "device."] } : null,
  ).data;

  return (
    <div>
      <div className="flex items-center gap-3">
        <button
          type="button"
          aria-expanded={expanded}
          className="flex min-w-0 flex-1 items-center gap-3 text-start"
          onClick={() => setExpanded(!expanded)}
        >
          {/* On a phone the text takes the badge's and the chevron's room: a German name alone is 150 px wide. */}
          <IconBadge className="narrow:hidden" icon={page.icon} tone={on ? "primary" : "neutral"} />
          <span className="min-w-0 flex-1 hyphens-auto break-words text-caption">
            <span className="flex flex-wrap items-center gap-x-2 font-semibold text-body">
              {moduleText(id, "name")}
              {countries.map((code) => (
                <Badge key={code}>{code}</Badge>
              ))}
              {authority && category === "country" && (
                <Badge tone="info" icon={Landmark}>
                  {t("authority")}
                </Badge>
              )}
              {configured === false && <Badge tone="warn">{t(`${id}_unconfigured`)}</Badge>}
              <Chevron expanded={expanded} className="hidden size-4 narrow:block" />
            </span>
            <span className="block text-fg-muted">{moduleText(id, "desc")}</span>
            {reason && (
              <span className="block text-status-warn-fg">
                {t(`${reason}_line`, { currencies: currencies.join(", ") })}
              </span>
            )}
            {state === "switching" && <span className="block text-fg-muted">{t("switching")}</span>}
            {state === "failed" && <span className="block text-status-danger-fg">{t("switch_failed")}</span>}
          </span>
          <Chevron expanded={expanded} className="narrow:hidden" />
        </button>
        <Switch
          aria-label={moduleText(id, "name")}
          checked={on}
          disabled={state === "switching" || isSwitchHeld(reason, on)}
          onChange={switchTo}
        />
      </div>
      {expanded && <ModuleDetails {...module} />}
    </div>
  );
}
