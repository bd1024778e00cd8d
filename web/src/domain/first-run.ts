// Whether the first-run wizard is shown in place of the till.

import { create } from "zustand";

/** `run`: the wizard should open by itself. `offer`: it may be offered. `done`: there is nothing to set up. */
export type FirstRunAvailability = "run" | "offer" | "done";

interface FirstRunState {
  availability: FirstRunAvailability | undefined;
  open: boolean;
  offerHidden: boolean;
}

export const useFirstRun = create<FirstRunState>(() => ({
  availability: undefined,
  open: false,
  offerHidden: false,
}));

export function setFirstRunAvailability(availability: FirstRunAvailability) {
  useFirstRun.setState(({ open }) => ({ availability, open: open || availability === "run" }));
}

export function openFirstRun() {
  useFirstRun.setState({ open: true });
}

export function closeFirstRun(availability: FirstRunAvailability) {
  useFirstRun.setState({ availability, open: false });
}

export function hideFirstRunOffer() {
  useFirstRun.setState({ offerHidden: true });
}
