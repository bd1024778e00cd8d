import { useState } from "react";
import { create } from "zustand";

/** Runs one named action at a time. One that is started while another runs is ignored. */
export function createSingleFlight<Name extends string = string>() {
  const useFlight = create<{ running?: Name }>(() => ({}));
  return {
    useRunning: () => useFlight((flight) => flight.running),
    async run(name: Name, action: () => Promise<unknown>): Promise<void> {
      if (useFlight.getState().running !== undefined) return;
      useFlight.setState({ running: name });
      try {
        await action();
      } finally {
        useFlight.setState({ running: undefined });
      }
    },
  };
}

/** The same for the actions of one component: `busy={running === "save"}`. */
export function useSingleFlight<Name extends string = string>() {
  const [flight] = useState(createSingleFlight<Name>);
  return { run: flight.run, running: flight.useRunning() };
}
