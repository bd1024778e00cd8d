import { describe, expect, it } from "vitest";
import { type Chime, type ChimeContext, playChime } from "./chimes";

interface Tone {
  frequency: number;
  start: number;
  stop: number;
  peak: number;
}

/** Records the tones that a chime asks for. */
function listeningContext(currentTime = 5) {
  const tones: Tone[] = [];
  const context = {
    currentTime,
    destination: {},
    createOscillator() {
      const tone = { frequency: 0, start: 0, stop: 0, peak: 0 };
      tones.push(tone);
      return {
        type: "",
        frequency: { setValueAtTime: (value: number) => (tone.frequency = value) },
        connect: (envelope: { tone?: Tone }) => {
          Object.assign(tone, { peak: envelope.tone?.peak ?? 0 });
          return envelope;
        },
        start: (at: number) => (tone.start = at),
        stop: (at: number) => (tone.stop = at),
      };
    },
    createGain() {
      const envelope = { tone: { peak: 0 } as Partial<Tone>, connect: () => undefined };
      const ramp = (value: number) => (envelope.tone.peak = Math.max(envelope.tone.peak ?? 0, value));
      return Object.assign(envelope, {
        gain: { setValueAtTime: ramp, linearRampToValueAtTime: ramp, exponentialRampToValueAtTime: ramp },
      });
    },
  } as unknown as ChimeContext;
  return { context, tones };
}

describe("a chime", () => {
  it("sounds each note with its partial, after a short lead-in, and says how long it lasts", () => {
    const { context, tones } = listeningContext();
    expect(playChime(context, "ding", 1)).toBeCloseTo(0.365);
    const rounded = (value: number) => Math.round(value * 1000) / 1000;
    expect(tones.map(({ frequency, start, stop }) => [frequency, start, stop].map(rounded))).toEqual([
      [880, 5.01, 5.19],
      [1768.8, 5.01, 5.19],
      [1320, 5.095, 5.345],
      [2653.2, 5.095, 5.345],
    ]);
    expect(tones[0]?.peak).toBeCloseTo(0.11);
    expect(tones[1]?.peak).toBeCloseTo(0.11 * 0.12);
  });

  it("is as loud as its volume, and no louder than at full volume", () => {
    const peakAt = (volume: number) => {
      const { context, tones } = listeningContext();
      playChime(context, "alarm", volume);
      return tones[0]?.peak;
    };
    expect(peakAt(0.5)).toBeCloseTo(0.08);
    expect(peakAt(3)).toBeCloseTo(0.16);
  });

  it.each<[Chime, number]>([
    ["off", 1],
    ["bell", 0],
    ["bell", -1],
    ["bell", Number.NaN],
  ])("%s at volume %s plays nothing", (chime, volume) => {
    const { context, tones } = listeningContext();
    expect(playChime(context, chime, volume)).toBe(0);
    expect(tones).toEqual([]);
  });
});
