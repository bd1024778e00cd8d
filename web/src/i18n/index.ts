export * from "./catalogue";
export * from "./languages";
export { isFailureSentence, knownRefusalText, refusalText } from "./refusals";
export { typed } from "./typed";
