// What happens when a window loads the page.

import { useLayoutEffect } from "react";
import { createRoot } from "react-dom/client";
import { type Feature, installFeatures } from "@/domain/feature";
import { showNotices } from "@/parts/notices";
import { releaseBootSplash, UiProvider } from "@/ui";
import { App } from "./app";
import { followAppearance, prepareWindow } from "./appearance";
import { boot } from "./boot";
import { CrashScreen } from "./crash/crash-screen";
import { ErrorBoundary } from "./crash/error-boundary";
import { logUncaughtErrors } from "./crash/uncaught";

const features = import.meta.glob<Feature>("../features/*/feature.ts", { eager: true, import: "feature" });

function Root() {
  useLayoutEffect(() => queueMicrotask(releaseBootSplash), []);
  return (
    <ErrorBoundary scope="root" fallback={(detail) => <CrashScreen kind="app" detail={detail} />}>
      <UiProvider>
        <App />
      </UiProvider>
    </ErrorBoundary>
  );
}

export async function start() {
  logUncaughtErrors();
  showNotices();
  installFeatures(Object.values(features));
  await prepareWindow();
  followAppearance();
  void boot();

  // The boundaries log what they catch.
  createRoot(document.getElementById("root") as HTMLElement, { onCaughtError: () => {} }).render(<Root />);
}
