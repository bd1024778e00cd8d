// The front end's one intake engine, stock push, listings and busy mode, on this application's native side. The
// intake watcher starts the engine and the stock push on the master and stops them when it leaves.

import { BusyMode } from "./busy";
import { IntakeEngine } from "./intake-engine";
import { nativeIntake } from "./intake-native";
import { windowSignals } from "./intake-signals";
import { intakeStore } from "./intake-store";
import { Listings } from "./listings";
import { StockPush } from "./stock-push";

export const listings = new Listings({ native: nativeIntake, store: intakeStore });

export const busyMode = new BusyMode(nativeIntake, (listing, busy) =>
  listings.setPace(listing.bridgeVenueId, listing.platform, { busy }),
);

export const stockPush = new StockPush({ native: nativeIntake, store: intakeStore });

export const intakeEngine = new IntakeEngine({
  native: nativeIntake,
  store: intakeStore,
  signals: windowSignals(nativeIntake),
  stockPush,
  listings,
});
