import { useRef } from "react";
import { Button, type ButtonProps } from "./button";

/** A button that opens the system's file chooser. */
export function FileButton({
  accept,
  onFile,
  ...props
}: Omit<ButtonProps, "onClick"> & { accept: string; onFile: (file: File) => void }) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <Button {...props} onClick={() => input.current?.click()} />
      <input
        ref={input}
        hidden
        type="file"
        accept={accept}
        onChange={({ target }) => {
          const file = target.files?.[0];
          // Emptied, it reports the same file again after that has been corrected.
          target.value = "";
          if (file) onFile(file);
        }}
      />
    </>
  );
}
