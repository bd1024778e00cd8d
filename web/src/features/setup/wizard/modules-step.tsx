import { declared } from "@/domain/feature";
import { withTick } from "@/domain/lists";
import { holdReason, isSwitchHeld, modulesOf, moduleText } from "@/domain/module-switch";
import { MODULE_IDS, MODULES } from "@/domain/modules";
import { IconBadge, List, ListRow, Switch } from "@/ui";
import type { Answers, StepProps } from "./answers";

/** Those that a switch alone turns on, and that can be had in the venue's country and currency. */
export function offeredModules({ country = "", currency }: Answers) {
  return modulesOf(declared("settingsPages")).filter(({ id }) => {
    const { key, countries = [country], currencies = [currency] } = MODULES[id];
    return key !== undefined && countries.includes(country) && currencies.includes(currency);
  });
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
            description={moduleText(id, "desc")}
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
