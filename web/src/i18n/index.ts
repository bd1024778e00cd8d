export * from "./catalogue";
export * from "./languages";
