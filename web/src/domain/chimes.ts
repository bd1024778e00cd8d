// Short sounds made on the spot from sine tones, so that no sound file has to ship or load.

export const CHIMES = ["ding", "chime", "bell", "alarm", "siren", "buzz", "off"] as const;
export type Chime = (typeof CHIMES)[number];

/** Starts after the call, and length, in seconds; pitch in Hz. */
type Note = [start: number, frequency: number, length: number];

interface Voice {
  gain: number;
  /** How loud the partial at 2.01 times the pitch is against the tone. */
  partial: number;
  notes: Note[];
}

/** How loud, how loud its partial, then its notes. */
const voice = (gain: number, partial: number, ...notes: Note[]): Voice => ({ gain, partial, notes });

// biome-ignore format: a voice a row, and its notes in order
const VOICES: Record<Exclude<Chime, "off">, Voice> = {
  ding:  voice(0.11, 0.12, [0, 880, 0.18], [0.085, 1320, 0.25]),
  chime: voice(0.12, 0.18, [0, 587.33, 0.25], [0.105, 880, 0.28], [0.27, 739.99, 0.23], [0.42, 1174.66, 0.4]),
  bell:  voice(0.12, 0.25, [0, 1174.66, 0.16], [0.095, 1174.66, 0.16], [0.33, 1479.98, 0.28]),
  alarm: voice(0.16, 0.4,  [0, 1174.66, 0.11], [0.14, 1244.51, 0.11], [0.3, 1174.66, 0.23],
                           [0.64, 880, 0.11], [0.78, 932.33, 0.11], [0.94, 880, 0.28]),
  siren: voice(0.19, 0.5,  [0, 987.77, 0.25], [0.28, 698.46, 0.32], [0.76, 987.77, 0.25],
                           [1.04, 698.46, 0.32], [1.52, 987.77, 0.25], [1.8, 698.46, 0.45]),
  buzz:  voice(0.14, 0.6,  [0, 293.66, 0.13], [0.19, 277.18, 0.22]),
};

const LEAD_IN_S = 0.01;
const ATTACK_S = 0.008;
const TAIL_S = 0.03;
const PARTIAL_RATIO = 2.01;
/** An exponential ramp cannot reach 0. */
const SILENCE = 0.0001;

/** What of an audio context a chime needs. */
export type ChimeContext = Pick<
  BaseAudioContext,
  "currentTime" | "destination" | "createOscillator" | "createGain"
>;

function playTone(context: ChimeContext, at: number, frequency: number, length: number, peak: number) {
  const oscillator = context.createOscillator();
  const envelope = context.createGain();
  oscillator.type = "sine";
  oscillator.frequency.setValueAtTime(frequency, at);
  envelope.gain.setValueAtTime(SILENCE, at);
  envelope.gain.linearRampToValueAtTime(peak, at + ATTACK_S);
  envelope.gain.exponentialRampToValueAtTime(SILENCE, at + length);
  oscillator.connect(envelope).connect(context.destination);
  oscillator.start(at);
  oscillator.stop(at + length);
}

/** Plays it at `volume` (0 to 1) and answers how long it sounds, in seconds: 0 when it plays nothing. */
export function playChime(context: ChimeContext, chime: Chime, volume: number): number {
  if (chime === "off" || !Number.isFinite(volume) || volume <= 0) return 0;
  const { notes, gain, partial } = VOICES[chime];
  const level = gain * Math.min(volume, 1);
  const begin = context.currentTime + LEAD_IN_S;
  for (const [start, frequency, length] of notes) {
    playTone(context, begin + start, frequency, length, level);
    playTone(context, begin + start, frequency * PARTIAL_RATIO, length, level * partial);
  }
  return TAIL_S + Math.max(...notes.map(([start, , length]) => start + length));
}

let shared: AudioContext | undefined;

/** Sounds it on this device. A web view without sound plays nothing. */
export function sound(chime: Chime, volume = 1): void {
  if (typeof AudioContext === "undefined") return;
  shared ??= new AudioContext();
  if (shared.state === "suspended") void shared.resume();
  playChime(shared, chime, volume);
}
