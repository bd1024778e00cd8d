// The look a kiosk wears while no skin is worn: the application's own palette, in the device's theme.

import { useEffect, useState } from "react";
import type { KioskLook } from "./frame";

const isDark = () => document.documentElement.classList.contains("dark");

export function useDefaultLook(): KioskLook {
  const [dark, setDark] = useState(isDark);
  useEffect(() => {
    const observer = new MutationObserver(() => setDark(isDark()));
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ["class"] });
    return () => observer.disconnect();
  }, []);
  return { skinId: "default", theme: dark ? "dark" : "light", pictures: {} };
}
