// What a module's screen shows in its place while it is shut to the one looking at it.

import { Lock, type LucideIcon } from "lucide-react";
import type { ReactElement } from "react";
import { type ModuleId, useModule } from "@/domain/modules";
import { useCan } from "@/domain/session";
import type { Permission } from "@/native/bindings.gen";
import { EmptyState } from "@/ui";

/**
 * The notice that takes the screen's place, or `undefined` while it is open: `notYours` under a lock to
 * whoever's role lacks `permission`, else `off` under the module's own `icon` while `module` is switched off.
 */
export function useShutNotice(
  permission: Permission,
  module: ModuleId,
  icon: LucideIcon,
  notYours: string,
  off: string,
): ReactElement | undefined {
  const mayRead = useCan(permission);
  const isOn = useModule(module);
  if (!mayRead) return <EmptyState icon={Lock} title={notYours} />;
  if (!isOn) return <EmptyState icon={icon} title={off} />;
  return undefined;
}
