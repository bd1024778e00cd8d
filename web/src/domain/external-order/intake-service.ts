// The front end's one intake engine and stock push, on this application's native side. The intake watcher
// starts them on the master and stops them when it leaves.

import { IntakeEngine } from "./intake-engine";
import { nativeIntake } from "./intake-native";
import { windowSignals } from "./intake-signals";
import { intakeStore } from "./intake-store";
import { StockPush } from "./stock-push";

export const stockPush = new StockPush({ native: nativeIntake, store: intakeStore });

export const intakeEngine = new IntakeEngine({
  native: nativeIntake,
  store: intakeStore,
  signals: windowSignals(nativeIntake),
  stockPush,
});
