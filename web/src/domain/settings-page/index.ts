export * from "./draft";
export * from "./forms";
export * from "./page";
export * from "./tabs";
