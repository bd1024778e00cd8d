import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { ErrorState, LoadingState } from "@/ui";
import type { PlanTable } from "../plan/plan";
import { FloorMap } from "./floor-map";
import { LiveTable } from "./live-table";
import { type TableState, tableState } from "./table-state";
import type { FloorCameras } from "./use-floor-cameras";
import { useService } from "./use-service";

interface ServiceMapProps {
  chosenId: string | undefined;
  onPress(table: PlanTable, state: TableState): void;
  cameras?: FloorCameras;
}

/** The plan with who is sitting where, and who is expected. */
export function ServiceMap({ chosenId, onPress, cameras }: ServiceMapProps) {
  const t = useT();
  const { service, orders } = useService();
  if (orders.isPending) return <LoadingState />;
  if (!orders.data)
    return <ErrorState message={failureText(orders.error, t("common.error"))} onRetry={orders.refetch} />;

  return (
    <FloorMap
      startAtTableId={chosenId}
      cameras={cameras}
      isTaken={({ id }) => service.openOrders.some((order) => order.tableId === id)}
      renderTable={(table) => {
        const state = tableState(table.id, service);
        return (
          <LiveTable
            table={table}
            state={state}
            chosen={table.id === chosenId}
            onPress={() => onPress(table, state)}
          />
        );
      }}
    />
  );
}
