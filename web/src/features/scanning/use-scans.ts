// The scans that reach a screen by whichever road the venue's scanner takes.

import { useEffect, useEffectEvent, useLayoutEffect } from "react";
import { failureText } from "@/domain/failures";
import { unwrap } from "@/native/answer";
import { commands, type SerialErrorEvent, type SerialScanEvent } from "@/native/bindings.gen";
import { listen } from "@/native/transport";
import { captureScans, type Scan, serialScan } from "./capture";
import type { ScanSettings } from "./settings";

export interface ScanListener {
  onScan(scan: Scan): void;
  /** Answers whether a paste was used. */
  onPaste?(scan: Scan): boolean;
  onProgress?(count: number | undefined): void;
  /** The port could not be opened or read; an empty message says that it is back. */
  onSerialError?(message: string): void;
}

type Roads = Pick<ScanSettings, "transport" | "terminator" | "idleMs" | "serialPort" | "serialBaud">;

/** Listens while `active`. Keys are heard for a keyboard scanner, the port for a serial one. */
export function useScans(settings: Roads, listener: ScanListener, { active = true, inFields = false } = {}) {
  const onScan = useEffectEvent((scan: Scan) => listener.onScan(scan));
  const onPaste = useEffectEvent((scan: Scan) => listener.onPaste?.(scan) ?? false);
  const onProgress = useEffectEvent((count: number | undefined) => listener.onProgress?.(count));
  const onSerialError = useEffectEvent((message: string) => listener.onSerialError?.(message));
  const { transport, terminator, idleMs, serialPort, serialBaud } = settings;

  // Before the screen is painted, so that keys sent the moment it shows are heard.
  useLayoutEffect(() => {
    if (!active) return undefined;
    return captureScans({
      terminator,
      idleMs,
      keyboard: transport === "wedge",
      paste: true,
      inFields,
      onScan,
      onPaste,
      onProgress,
    });
  }, [active, transport, terminator, idleMs, inFields]);

  useEffect(() => {
    if (!active || transport !== "serial" || !serialPort) return undefined;
    const stopScans = listen<SerialScanEvent>(
      "pos-hardware://serial-scan",
      ({ port, text, bytes, terminatedBy }) => {
        if (port === serialPort && text) onScan(serialScan(text, bytes, terminatedBy));
      },
    );
    const stopErrors = listen<SerialErrorEvent>("pos-hardware://serial-error", ({ port, message }) => {
      if (port === serialPort) onSerialError(message);
    });
    const pauseMs = terminator === "none" ? idleMs : 0;
    unwrap(commands.openSerialScanner({ path: serialPort, baud: serialBaud, idleMs: pauseMs })).catch(
      (error: unknown) => onSerialError(failureText(error, "internal error")),
    );
    return () => {
      stopScans();
      stopErrors();
      void commands.closeSerialScanner(serialPort);
    };
  }, [active, transport, serialPort, serialBaud, terminator, idleMs]);
}
