// How features use one another without importing one another. `slots.ts` and `services.ts` declare what
// can be offered, one feature offers it in its manifest, and any other draws (`parts/slot.tsx`) or calls it.

import type { ComponentType } from "react";
import { byOrder, declared, type Offer } from "./feature";
import { type Gate, passes, useOffered } from "./gate";

declare const carries: unique symbol;

/** A place for components that take `Props`. */
export interface SlotOf<Props> {
  readonly [carries]?: (props: Props) => Props;
}

/** What a slot's components take, for the component that fills it to declare its props by. */
export type SlotProps<Slot> = Slot extends SlotOf<infer Props> ? Props : never;

export interface Service<Api> {
  /** What the providing feature offers, or nothing when none does. */
  get(): Api | undefined;
}

/** When an offer counts, and where it stands among the others. */
export type Conditions = { gate?: Gate; order?: number };

/** The offers made to a slot or a service, in order, before their gates are asked. */
export function offersTo(target: object): Offer[] {
  return declared("offers")
    .filter((offer) => offer.target === target)
    .sort(byOrder);
}

export function defineSlot<Props extends object = object>(): SlotOf<Props> {
  return {};
}

export function fill<Props>(
  slot: SlotOf<Props>,
  component: ComponentType<NoInfer<Props>>,
  conditions?: Conditions,
): Offer {
  return { target: slot, value: component, ...conditions };
}

/** Whether any feature of this build fills the slot, whoever is signed in and whatever the device is. */
export function isFilledAtAll<Props>(slot: SlotOf<Props>): boolean {
  return offersTo(slot).length > 0;
}

/** Whether the slot would draw anything: leave out a button that would lead to an empty one. */
export function useFilled<Props>(slot: SlotOf<Props>): boolean {
  return useOffered(offersTo(slot)).length > 0;
}

export function defineService<Api>(): Service<Api> {
  const service: Service<Api> = {
    get: () => offersTo(service).find((offer) => passes(offer.gate))?.value as Api | undefined,
  };
  return service;
}

export function provide<Api>(service: Service<Api>, api: NoInfer<Api>, conditions?: Conditions): Offer {
  return { target: service, value: api, ...conditions };
}
