import type { ReactNode } from "react";
import { declared } from "@/domain/feature";
import { withTick } from "@/domain/lists";
import { holdReason, isSwitchHeld, modulesOf, moduleText } from "@/domain/module-switch";
import { MODULE_IDS, MODULES, type ModuleId } from "@/domain/modules";
import { getSetting } from "@/domain/settings";
import { stations } from "@/domain/stations";
import { t } from "@/i18n";
import { Checkbox, IconBadge, List, ListRow, Switch } from "@/ui";
import type { Answers, StepProps } from "./answers";
import { hasFloorEditor } from "./menu-step";

/** Those that a switch alone turns on, and that can be had in the venue's country and currency. */
export function offeredModules({ country = "", currency }: Answers) {
  return modulesOf(declared("settingsPages")).filter(({ id }) => {
    const { setting, countries = [country], currencies = [currency] } = MODULES[id];
    return setting !== undefined && countries.includes(country) && currencies.includes(currency);
  });
}

/** What a module that is switched on brings with it, said under its description. */
const NOTES: Partial<Record<ModuleId, (props: StepProps) => ReactNode>> = {
  // A new floor has no tables: where they are drawn, and the offer to go there when set-up is done.
  floor: ({ answers, answer }) => (
    <>
      <span className="text-fg">{t("tessaron.first_run.floor_where")}</span>
      {hasFloorEditor() && (
        <Checkbox
          className="text-body text-fg"
          label={t("tessaron.first_run.floor_open_editor")}
          checked={answers.openFloorEditor}
          onChange={(openFloorEditor) => answer({ openFloorEditor })}
        />
      )}
    </>
  ),
  stations: () =>
    getSetting(stations).length === 0 && (
      <span className="text-fg">
        {t("tessaron.first_run.stations_first", { name: t("tessaron.first_run.kitchen_station") })}
      </span>
    ),
};

function Note({ id, ...props }: StepProps & { id: ModuleId }) {
  const Body = NOTES[id];
  return (
    <span className="flex flex-col gap-1">
      <span>{moduleText(id, "desc")}</span>
      {Body && <Body {...props} />}
    </span>
  );
}

export function ModulesStep({ answers, answer }: StepProps) {
  const { modules, country = "", currency } = answers;
  const offered = offeredModules(answers);
  const shown = offered.map(({ id }) => id);

  return (
    <List>
      {offered.map(({ id, page }) => {
        const on = modules.includes(id);
        const reason = holdReason(id, { isOn: (each) => modules.includes(each), shown, country, currency });
        return (
          <ListRow
            key={id}
            leading={<IconBadge icon={page.icon} tone={on ? "primary" : "neutral"} />}
            title={moduleText(id, "name")}
            description={
              on && id in NOTES ? <Note id={id} answers={answers} answer={answer} /> : moduleText(id, "desc")
            }
            trailing={
              <Switch
                aria-label={moduleText(id, "name")}
                checked={on}
                disabled={isSwitchHeld(reason, on)}
                onChange={(wanted) => answer({ modules: withTick(MODULE_IDS, modules, id, wanted) })}
              />
            }
          />
        );
      })}
    </List>
  );
}
