// Where the Revenue Service is reached. The hosts are the native relay's own list, which admits no other and
// only over https: it names the waybill service first and the JSON interface second.

import { revenueServiceHosts } from "@/native/bindings.gen";

const [waybillHost, jsonHost] = revenueServiceHosts;

/** The hosts that this client reaches. */
export const REVENUE_SERVICE_HOSTS = [waybillHost, jsonHost] as const;

export const REVENUE_SERVICE = {
  /** The SOAP service of waybills, which also answers for service users and taxpayers. */
  waybills: `https://${waybillHost}/WayBillService/WayBillService.asmx`,
  namespace: "http://tempuri.org/",
  /** The JSON interface; a path follows. */
  json: `https://${jsonHost}/api`,
} as const;
