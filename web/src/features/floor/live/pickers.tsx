// The plan in a dialog, for the till and for the reservation book.

import type { ComponentProps } from "react";
import { useT } from "@/i18n";
import { Button, cn, Modal, TONE_SURFACE } from "@/ui";
import { TableShape } from "../plan/pieces";
import { FloorMap } from "./floor-map";
import { CHOSEN_RING, DETAIL_LINE, SeatCount } from "./live-table";
import { ServiceMap } from "./service-map";

function PickerDialog(props: Pick<ComponentProps<typeof Modal>, "onClose" | "footer" | "children">) {
  const t = useT("tessaron.floor");
  return <Modal size="xl" className="h-[92dvh]" title={t("pick_table")} {...props} />;
}

interface TablePickerProps {
  selectedId?: string;
  onPick(tableId: string): void;
  onClose(): void;
}

export function TablePicker({ selectedId, onPick, onClose }: TablePickerProps) {
  return (
    <PickerDialog onClose={onClose}>
      <ServiceMap chosenId={selectedId} onPress={(table) => onPick(table.id)} />
    </PickerDialog>
  );
}

interface BookingTablePickerProps {
  selectedIds: string[];
  bookedIds: string[];
  onToggle(tableId: string): void;
  onClose(): void;
}

export function BookingTablePicker({ selectedIds, bookedIds, onToggle, onClose }: BookingTablePickerProps) {
  const t = useT();
  return (
    <PickerDialog onClose={onClose} footer={<Button onClick={onClose}>{t("common.done")}</Button>}>
      <FloorMap
        startAtTableId={selectedIds[0]}
        renderTable={(table) => {
          const selected = selectedIds.includes(table.id);
          const booked = bookedIds.includes(table.id);
          const bookedSurface = booked
            ? cn(TONE_SURFACE.warn, "border-status-warn border-dashed")
            : undefined;
          return (
            <TableShape
              table={table}
              aria-pressed={selected}
              surface={bookedSurface ?? (selected ? TONE_SURFACE.primary : undefined)}
              className={cn(selected && CHOSEN_RING)}
              onClick={() => onToggle(table.id)}
            >
              <span className={DETAIL_LINE}>
                {booked ? t("tessaron.reservations.picker_booked") : <SeatCount table={table} />}
              </span>
            </TableShape>
          );
        }}
      />
    </PickerDialog>
  );
}
