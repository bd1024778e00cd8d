import { createBrowserRouter, Navigate, type RouteObject } from "react-router";
import { declared, type Screen } from "@/domain/feature";
import { useGate } from "@/domain/gate";
import { useSession } from "@/domain/session";
import { LoadingState } from "@/ui";
import { RouteCrash } from "./crash/crash-screen";
import { Frame } from "./frame/frame";
import { useNavigationEntries } from "./frame/navigation";

function GatedScreen({ screen }: { screen: Screen }) {
  const open = useGate(screen.gate);
  const permissionsKnown = useSession((session) => session.permissions !== undefined);
  if (open) return <screen.component />;
  return permissionsKnown ? <ToFirstScreen /> : <LoadingState />;
}

/** Where a path leads that names no screen this person may open. */
function ToFirstScreen() {
  const [first] = useNavigationEntries();
  return first ? <Navigate to={first.path} replace /> : null;
}

function routeOf(screen: Screen): RouteObject {
  return {
    path: screen.path,
    element: <GatedScreen screen={screen} />,
    errorElement: <RouteCrash kind="screen" />,
  };
}

let router: ReturnType<typeof createBrowserRouter> | undefined;

export function tillRouter() {
  router ??= createBrowserRouter([
    {
      element: <Frame />,
      errorElement: <RouteCrash kind="app" />,
      children: [...declared("screens").map(routeOf), { path: "*", element: <ToFirstScreen /> }],
    },
  ]);
  return router;
}
