export * from "./catalogue";
export * from "./languages";
export { isFailureSentence, refusalText } from "./refusals";
