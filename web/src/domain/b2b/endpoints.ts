// Where the Revenue Service is reached. The native relay admits these hosts alone, over https.

export const REVENUE_SERVICE = {
  /** The SOAP service of waybills, which also answers for service users and taxpayers. */
  waybills: "https://services.rs.ge/WayBillService/WayBillService.asmx",
  namespace: "http://tempuri.org/",
  /** The JSON interface; a path follows. */
  json: "https://eapi.rs.ge/api",
} as const;
