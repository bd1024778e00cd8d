import { type LocalizedText, lookupTranslation, setTranslation } from "@/domain/localized";
import { directionOf } from "@/i18n";
import { Input, type InputProps, TextArea } from "@/ui";

interface TranslationProps {
  text: LocalizedText | undefined;
  tag: string;
  onChange(text: LocalizedText): void;
}

function boxOf({ text, tag, onChange }: TranslationProps) {
  return {
    lang: tag,
    dir: directionOf(tag),
    value: lookupTranslation(text, tag) ?? "",
    onValueChange: (value: string) => onChange(setTranslation(text, tag, value)),
  };
}

/** One language of a text. */
export function TranslationInput({
  text,
  tag,
  onChange,
  ...input
}: TranslationProps & Omit<InputProps, "onChange">) {
  return <Input {...boxOf({ text, tag, onChange })} {...input} />;
}

export function TranslationArea(props: TranslationProps) {
  return <TextArea rows={2} {...boxOf(props)} />;
}
