// Components whose code loads when they are first drawn, for the manifests of features.

import { type ComponentType, createElement, lazy } from "react";
import type { Offer } from "@/domain/feature";
import { type Conditions, fill, type SlotOf } from "@/domain/offers";

/** A component whose code loads when it is first drawn: `lazily(() => import("./orders"), "Orders")`. */
export function lazily<Name extends string, Props extends object>(
  load: () => Promise<Record<NoInfer<Name>, ComponentType<Props>>>,
  name: Name,
): ComponentType<Props> {
  const Loaded = lazy<ComponentType<Props>>(async () => ({ default: (await load())[name] }));
  return (props) => createElement(Loaded, props);
}

/** Fills the slot with a component whose code loads when it is first drawn, as `lazily` makes one. */
export function fillLazily<Props extends object, Name extends string>(
  slot: SlotOf<Props>,
  load: () => Promise<Record<NoInfer<Name>, ComponentType<NoInfer<Props>>>>,
  name: Name,
  conditions?: Conditions,
): Offer {
  return fill(slot, lazily(load, name), conditions);
}
