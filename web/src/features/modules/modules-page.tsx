import { Blocks } from "lucide-react";
import { useState } from "react";
import { moduleText } from "@/domain/module-switch";
import { MODULE_CATEGORIES, type ModuleCategory } from "@/domain/modules";
import { useT } from "@/i18n";
import { EmptyState, FormSection, NavItem, SearchField } from "@/ui";
import { ModuleCard } from "./module-card";
import { type ShownModule, useShownModules } from "./shown-modules";

const STATES = {
  all: () => true,
  on: (module: ShownModule) => module.state === "on",
  // One whose switch could not be read is neither: it shows under all alone.
  off: (module: ShownModule) => module.state === "off",
};

type State = keyof typeof STATES;

function mentions({ id }: ShownModule, query: string): boolean {
  const wanted = query.trim().toLowerCase();
  return (["name", "desc", "adds"] as const).some((kind) =>
    moduleText(id, kind).toLowerCase().includes(wanted),
  );
}

function byCategory(modules: ShownModule[]) {
  return MODULE_CATEGORIES.map((id) => ({
    id,
    modules: modules.filter(({ category }) => category === id),
  })).filter((group) => group.modules.length > 0);
}

function Filter({
  label,
  count,
  ...item
}: {
  label: string;
  count: number;
  active: boolean;
  onClick(): void;
}) {
  return (
    <NavItem
      className="narrow:w-auto"
      trailing={<span className="text-caption text-fg-muted tabular-nums">{count}</span>}
      {...item}
    >
      {label}
    </NavItem>
  );
}

export function ModulesPage() {
  const t = useT("tessaron.modules");
  const modules = useShownModules();
  const [state, setState] = useState<State>("all");
  const [category, setCategory] = useState<ModuleCategory>();
  const [query, setQuery] = useState("");
  const found = modules
    .filter(STATES[state])
    .filter((module) => (!category || module.category === category) && mentions(module, query));

  return (
    <div className="flex items-start gap-5 narrow:flex-col narrow:items-stretch">
      <div className="flex w-56 shrink-0 flex-col narrow:w-auto narrow:flex-row narrow:flex-wrap">
        <SearchField className="mb-2" value={query} onChange={setQuery} />
        {(Object.keys(STATES) as State[]).map((each) => (
          <Filter
            key={each}
            label={t(`state_${each}`)}
            count={modules.filter(STATES[each]).length}
            active={each === state}
            onClick={() => setState(each)}
          />
        ))}
        <hr className="my-2 w-full" />
        {byCategory(modules).map((group) => (
          <Filter
            key={group.id}
            label={t(`category_${group.id}`)}
            count={group.modules.length}
            active={group.id === category}
            onClick={() => setCategory(group.id === category ? undefined : group.id)}
          />
        ))}
      </div>
      <div className="flex min-w-0 flex-1 flex-col gap-5">
        {found.length === 0 && <EmptyState icon={Blocks} title={t("no_matches")} />}
        {byCategory(found).map((group) => (
          <FormSection
            key={group.id}
            title={t(`category_${group.id}`)}
            description={t(`category_${group.id}_hint`)}
          >
            {group.modules.map((module) => (
              <ModuleCard key={module.id} module={module} />
            ))}
          </FormSection>
        ))}
      </div>
    </div>
  );
}
