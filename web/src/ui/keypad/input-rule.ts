export interface NumpadRules {
  allowDecimal?: boolean;
  maxDecimals?: number;
  maxLength?: number;
  decimalSeparator?: string;
  /** For a PIN or a code, where "0" followed by "7" is "07" and not the number 7. */
  keepLeadingZeros?: boolean;
}

/** The value after a key: a digit, ".", "Del" or "Clear". A key that does not fit leaves it as it is. */
export function applyNumpadKey(value: string, key: string, rules: NumpadRules = {}): string {
  const {
    allowDecimal = true,
    maxDecimals = 2,
    maxLength = 12,
    decimalSeparator = ".",
    keepLeadingZeros,
  } = rules;
  if (!key) return value;
  if (key === "Del") return value.slice(0, -1);
  if (key === "Clear") return "";

  const separatorAt = value.search(/[.,]/);
  if (key === ".") {
    const fits = allowDecimal && separatorAt < 0 && maxDecimals > 0;
    return fits ? (value || "0") + decimalSeparator : value;
  }

  const decimalsAreFull = separatorAt >= 0 && value.length - separatorAt > maxDecimals;
  if (decimalsAreFull || value.length >= maxLength) return value;
  return value === "0" && !keepLeadingZeros ? key : value + key;
}
