export * from "./catalogue";
export * from "./languages";
export { refusalText } from "./refusals";
