import { failureText } from "@/domain/failures";
import { lanStatusQuery } from "@/domain/network";
import { slots } from "@/domain/slots";
import { useNative } from "@/native/query";
import { Slot } from "@/parts/slot";
import { ErrorState, LoadingState } from "@/ui";
import { DeviceList } from "./device-list";
import { NetworkNotice, NetworkSection } from "./network-section";

export function DevicesPage() {
  const { data: status, error, refetch } = useNative(lanStatusQuery);
  if (!status)
    return error ? <ErrorState message={failureText(error)} onRetry={refetch} /> : <LoadingState />;

  return (
    <>
      <NetworkNotice status={status} />
      <DeviceList status={status} />
      <NetworkSection status={status} />
      <Slot of={slots.rejoinVenue} />
    </>
  );
}
