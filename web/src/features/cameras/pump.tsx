import { useEffect } from "react";
import { startCameraPump } from "@/services/cameras/pump";

/** Runs the master's camera pump for as long as its main window is open. */
export function CameraPump() {
  useEffect(() => startCameraPump(), []);
  return null;
}
