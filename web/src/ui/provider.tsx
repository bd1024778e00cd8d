import { Direction } from "radix-ui";
import type { ReactNode } from "react";
import { directionOf, useLanguage } from "@/i18n";
import { QuestionHost } from "./overlays/ask";
import { NotificationHost } from "./overlays/notifications";

/** Mounted once in every window: the text direction, and the places where questions and notifications show. */
export function UiProvider({ children }: { children: ReactNode }) {
  return (
    <Direction.Provider dir={directionOf(useLanguage())}>
      {children}
      <QuestionHost />
      <NotificationHost />
    </Direction.Provider>
  );
}
