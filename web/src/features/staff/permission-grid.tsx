import { useState } from "react";
import { useSession } from "@/domain/session";
import { useT } from "@/i18n";
import type { Permission } from "@/native/bindings.gen";
import { Checkbox, List, NavItem } from "@/ui";
import { PERMISSION_GRID, type PermissionCategory, type PermissionModule, ticksOf } from "./permissions";

interface GridProps {
  ticks: readonly Permission[];
  /** What the role holds as it is stored, which it may keep whoever edits it. */
  alreadyHeld: readonly Permission[];
  /** Absent while the ticks can only be looked at. */
  onToggle?(permission: Permission): void;
}

function ModuleRow({ module, ticks, alreadyHeld, onToggle }: GridProps & { module: PermissionModule }) {
  const t = useT("tessaron.roles");
  const mine = useSession((session) => session.permissions) ?? [];
  const { id, read, write, acts = [] } = module;
  const changes = write !== undefined && ticks.includes(write);

  const tick = (permission: Permission, label: string, locked = false) => (
    <Checkbox
      key={permission}
      label={label}
      hint={!mine.includes(permission) && !alreadyHeld.includes(permission) && t("not_yours")}
      checked={locked || ticks.includes(permission)}
      disabled={locked || !onToggle}
      onChange={() => onToggle?.(permission)}
    />
  );

  return (
    <fieldset aria-label={t(`module.${id}`)} className="py-1!">
      <div className="grid min-h-11 grid-cols-[1fr_6.5rem_6.5rem] items-center gap-2">
        <span className="font-semibold">{t(`module.${id}`)}</span>
        {read && tick(read, t("see"), changes)}
        {!read && write && <Checkbox label={t("see")} checked={changes} disabled onChange={() => {}} />}
        {write && tick(write, t("change"))}
      </div>
      <div className="grid gap-x-4 text-caption sm:grid-cols-2">
        {acts.map((act) => tick(act, t(`permission.${act}`)))}
      </div>
    </fieldset>
  );
}

export function PermissionGrid(props: GridProps) {
  const t = useT("tessaron.roles");
  const [open, setOpen] = useState<PermissionCategory>("orders");

  function count(category: PermissionCategory) {
    const offered = ticksOf(PERMISSION_GRID[category]);
    return t("ticked", {
      on: offered.filter((each) => props.ticks.includes(each)).length,
      of: offered.length,
    });
  }

  return (
    <div className="flex items-start gap-3 narrow:flex-col narrow:items-stretch">
      <div className="flex w-56 shrink-0 flex-col narrow:w-auto">
        {(Object.keys(PERMISSION_GRID) as PermissionCategory[]).map((category) => (
          <NavItem
            key={category}
            active={category === open}
            trailing={<span className="text-caption text-fg-muted tabular-nums">{count(category)}</span>}
            onClick={() => setOpen(category)}
          >
            {t(`category.${category}`)}
          </NavItem>
        ))}
      </div>
      <List className="shrink grow">
        {PERMISSION_GRID[open].map((module) => (
          <ModuleRow key={module.id} module={module} {...props} />
        ))}
      </List>
    </div>
  );
}
