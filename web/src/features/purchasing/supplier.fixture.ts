// A supplier for the tests of purchasing: Sol, as the purchasing page makes a new one, with nothing more filled
// in. The page's blank supplier is the only place that spells the whole record, so a new field of a supplier
// changes no test that is not about it.

import type { Supplier } from "@/native/bindings.gen";
import { newSupplier } from "./supplier-dialog";

export const supplier = (patch: Partial<Supplier> = {}): Supplier => ({
  ...newSupplier(),
  id: "s",
  name: "Sol",
  ...patch,
});
