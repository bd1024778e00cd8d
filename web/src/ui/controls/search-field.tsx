import { Search, X } from "lucide-react";
import { useT } from "@/i18n";
import { Button } from "./button";
import { Input, type InputProps } from "./input";

interface SearchFieldProps extends Omit<InputProps, "value" | "onChange" | "onValueChange"> {
  value: string;
  onChange: (value: string) => void;
}

export function SearchField({ value, onChange, placeholder, ...props }: SearchFieldProps) {
  const t = useT();
  const name = placeholder ?? t("common.search");
  const clearButton = (
    <Button
      variant="ghost"
      size="icon"
      icon={X}
      aria-label={t("common.clear")}
      onPointerDown={(event) => event.preventDefault()}
      onClick={() => onChange("")}
    />
  );
  return (
    <Input
      role="searchbox"
      enterKeyHint="search"
      icon={Search}
      aria-label={name}
      placeholder={name}
      value={value}
      onValueChange={onChange}
      suffix={value ? clearButton : undefined}
      {...props}
    />
  );
}
