import { Bot } from "lucide-react";
import { type Feature, masterPage } from "@/domain/feature";
import { fieldsOf } from "@/domain/settings-page";
import { lazily } from "@/parts/lazily";
import { isAnyAssistantConnected, switchDoor } from "./door";

const AssistantsPage = lazily(() => import("./assistants-page"), "AssistantsPage");

export const feature: Feature = {
  settingsPages: [
    masterPage("agent", "connections", 25, Bot, AssistantsPage, "devices.read", {
      editPermission: "devices.write",
      module: "agent",
      moduleControl: { setOn: switchDoor, isConfigured: isAnyAssistantConnected },
      fields: fieldsOf("tessaron.assistants", ["door", "enabled", "connect", "list"]),
    }),
  ],
};
