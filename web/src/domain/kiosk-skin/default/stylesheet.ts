// The built-in skin's stylesheet: the application's own look, with a slower, warmer idle screen.
export const stylesheet = `
[data-kiosk="idle-line"] {
  letter-spacing: 0.01em;
  text-wrap: balance;
}

[data-kiosk="screen"][data-phase="idle"] [data-kiosk="language"] {
  animation: settle 600ms ease-out both;
}

[data-kiosk="category-tile"]:active,
[data-kiosk="item-tile"]:active {
  transform: scale(0.98);
}

@keyframes settle {
  from {
    opacity: 0;
    transform: translateY(12px);
  }
  to {
    opacity: 1;
    transform: none;
  }
}

@media (prefers-reduced-motion: reduce) {
  [data-kiosk="language"] {
    animation: none;
  }
}
`;
