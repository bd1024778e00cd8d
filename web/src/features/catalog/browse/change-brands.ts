import { failureText } from "@/domain/failures";
import { toast } from "@/ui";
import { inTurn } from "../document/working-copy";

/** A change to the venue's brands publishes the catalog too, so it takes its turn. A failure is shown. */
export async function changeBrands<T>(change: () => Promise<T>, failed: string): Promise<T | undefined> {
  try {
    return await inTurn(change);
  } catch (error) {
    toast.error(failed, { description: failureText(error) });
    return undefined;
  }
}
