// The fiscal device's serial line, through the native port commands. Every driver of one port path shares one
// queue, so the settings check, the Z report and the automatic receipts never interleave on the line.
import { failureText } from "@/domain/failures";
import { unwrap } from "@/native/answer";
import { fromBase64, toBase64 } from "@/native/base64";
import { commands } from "@/native/bindings.gen";
import { type FiscalPort, OperationQueue } from "@/services/fiscal-device/daisy";

const queues = new Map<string, OperationQueue>();

async function port<T>(call: () => Promise<T>): Promise<T> {
  // An answer without a message of its own still says which part failed.
  try {
    return await call();
  } catch (error) {
    throw new Error(failureText(error, "fiscal port failed"));
  }
}

export function nativeFiscalPort(path: string, baud: number): { port: FiscalPort; queue: OperationQueue } {
  let queue = queues.get(path);
  if (!queue) {
    queue = new OperationQueue();
    queues.set(path, queue);
  }
  return {
    queue,
    port: {
      open: async () => {
        await port(() => unwrap(commands.fiscalPortOpen({ path, baud })));
      },
      close: async () => {
        await port(() => unwrap(commands.fiscalPortClose(path)));
      },
      write: async (bytes) => {
        await port(() => unwrap(commands.fiscalPortWrite({ path, base64: toBase64(bytes) })));
      },
      read: async (timeoutMs) =>
        fromBase64(await port(() => unwrap(commands.fiscalPortRead({ path, timeoutMs })))),
    },
  };
}
