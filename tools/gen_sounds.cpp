// gen_sounds: synthesizes the game's sound set into content/audio/.
//
// Every sound of the game is made here from oscillators, noise and filters, so
// the set can be changed by editing this file and nobody has to keep recordings.
// The output is deterministic (fixed random seeds): running it again rewrites
// the same files byte for byte.
//
// Regenerate (from the repository root, after a build):
//     build/debug/gen_sounds              writes into content/audio/
//     build/debug/gen_sounds OUT_DIR      writes somewhere else
// then commit the changed .wav files together with this program.
//
// Files are mono IMA ADPCM WAV (4 bits a sample, a quarter of 16-bit PCM, which
// keeps the whole set a few hundred kilobytes): effects at 22050 Hz, music at
// 16000 Hz. Each file carries a fact chunk with its exact length, so loops loop
// on the sample. Loops (engine, coin counter, music, dance) are rendered
// circularly: whatever rings past the end is folded back onto the start, so the
// seam cannot be heard.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFxRate = 22050;
constexpr int kMusicRate = 16000;

using Buffer = std::vector<float>;

// --- Randomness (fixed seeds keep the output reproducible) ---------------------------

class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 1u) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // Uniform in [-1, 1].
    float Noise() { return static_cast<float>(Next() / 2147483647.5 - 1.0); }
    // Uniform in [lo, hi].
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() / 4294967295.0); }

private:
    uint32_t s_;
};

// --- Small DSP parts ------------------------------------------------------------------

float MidiHz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

// One-pole low-pass; `hz` is the corner.
struct LowPass {
    float a = 0, y = 0;
    LowPass(float hz, int rate) { a = 1.f - std::exp(static_cast<float>(-2.0 * kPi * hz / rate)); }
    void Set(float hz, int rate) { a = 1.f - std::exp(static_cast<float>(-2.0 * kPi * hz / rate)); }
    float operator()(float x) { return y += a * (x - y); }
};

// One-pole high-pass made from the low-pass.
struct HighPass {
    LowPass lp;
    HighPass(float hz, int rate) : lp(hz, rate) {}
    float operator()(float x) { return x - lp(x); }
};

// Band-pass biquad (constant peak gain), retunable per sample.
struct BandPass {
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    int rate;
    BandPass(float hz, float q, int r) : rate(r) { Set(hz, q); }
    void Set(float hz, float q) {
        const double w = 2.0 * kPi * std::min(hz, rate * 0.45f) / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0 = static_cast<float>(alpha / a0);
        b2 = -b0;
        a1 = static_cast<float>(-2.0 * std::cos(w) / a0);
        a2 = static_cast<float>((1.0 - alpha) / a0);
    }
    float operator()(float x) {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Attack-decay envelope: linear rise over `attack`, then exponential fall with `decay` time constant.
float AD(float t, float attack, float decay) {
    if (t < 0.f) return 0.f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Attack-hold-release envelope for notes of a known length.
float AHR(float t, float attack, float hold, float release) {
    if (t < 0.f) return 0.f;
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1.f;
    const float r = t - attack - hold;
    return r < release ? 1.f - r / release : 0.f;
}

Buffer Silence(float seconds, int rate) { return Buffer(static_cast<size_t>(seconds * rate + 0.5f), 0.f); }

// Adds `src` into `dst` from sample `at`; with `wrap`, what runs past the end
// continues at the start (for loops).
void MixAt(Buffer& dst, const Buffer& src, size_t at, float gain = 1.f, bool wrap = false) {
    for (size_t i = 0; i < src.size(); ++i) {
        size_t j = at + i;
        if (j >= dst.size()) {
            if (!wrap) break;
            j %= dst.size();
        }
        dst[j] += src[i] * gain;
    }
}

void Normalize(Buffer& b, float peak) {
    float m = 0.f;
    for (float s : b) m = std::max(m, std::fabs(s));
    if (m > 0.f)
        for (float& s : b) s *= peak / m;
}

// Short fades at both ends, so one-shots start and stop without a click.
void Fades(Buffer& b, int rate, float inSeconds = 0.002f, float outSeconds = 0.01f) {
    const size_t in = std::min(b.size(), static_cast<size_t>(inSeconds * rate));
    const size_t out = std::min(b.size(), static_cast<size_t>(outSeconds * rate));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

// Runs a filter over a loop twice and keeps the second pass, so the filter's
// state at the seam matches and the loop has no click.
void FilterCircular(Buffer& b, const std::function<float(float)>& filter) {
    for (float s : b) (void)filter(s);
    for (float& s : b) s = filter(s);
}

// --- Instruments ------------------------------------------------------------------------

// A plucked string (Karplus-Strong): a burst of noise in a tuned delay line.
Buffer Pluck(float hz, float seconds, int rate, uint32_t seed, float damping = 0.996f) {
    Rng rng(seed);
    Buffer out = Silence(seconds, rate);
    const size_t n = std::max<size_t>(2, static_cast<size_t>(rate / hz));
    Buffer line(n);
    LowPass soften(rate * 0.2f, rate);
    for (float& s : line) s = soften(rng.Noise());
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t k = i % n;
        const float next = line[(k + 1) % n];
        out[i] = line[k];
        line[k] = damping * 0.5f * (line[k] + next);
    }
    Fades(out, rate, 0.001f, 0.02f);
    return out;
}

// A warm sustained chord voice: a few harmonics falling off as 1/n², gently detuned.
Buffer Pad(float hz, float seconds, int rate) {
    Buffer out = Silence(seconds + 0.5f, rate);
    const float detune[] = {0.997f, 1.f, 1.003f};
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float s = 0.f;
        for (float d : detune)
            for (int h = 1; h <= 6; ++h) s += std::sin(2.f * static_cast<float>(kPi) * hz * d * h * t) / (h * h);
        out[i] = s * AHR(t, 0.25f, seconds - 0.25f, 0.5f) * 0.25f;
    }
    return out;
}

// A round bass note: sine with a touch of second and third harmonic.
Buffer Bass(float hz, float seconds, int rate) {
    Buffer out = Silence(seconds + 0.05f, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float w = 2.f * static_cast<float>(kPi) * hz * t;
        const float s = std::sin(w) + 0.3f * std::sin(2 * w) + 0.12f * std::sin(3 * w);
        out[i] = s * AHR(t, 0.005f, seconds * 0.6f, seconds * 0.4f + 0.05f) * std::exp(-t * 1.5f);
    }
    return out;
}

// A bell: inharmonic partials, each dying at its own pace.
Buffer Bell(float hz, float seconds, int rate, float brightness = 1.f) {
    Buffer out = Silence(seconds, rate);
    const float ratio[] = {1.f, 2.f, 2.76f, 4.07f, 5.4f};
    const float amp[] = {1.f, 0.5f, 0.4f * brightness, 0.25f * brightness, 0.15f * brightness};
    const float decay[] = {1.f, 0.7f, 0.45f, 0.3f, 0.2f};
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float s = 0.f;
        for (int p = 0; p < 5; ++p) {
            if (hz * ratio[p] > rate * 0.45f) continue;
            s += amp[p] * std::sin(2.f * static_cast<float>(kPi) * hz * ratio[p] * t) *
                 AD(t, 0.002f, seconds * 0.35f * decay[p]);
        }
        out[i] = s;
    }
    Fades(out, rate);
    return out;
}

Buffer Kick(int rate) {
    Buffer out = Silence(0.35f, rate);
    float phase = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float hz = 45.f + 90.f * std::exp(-t / 0.03f);
        phase += 2.f * static_cast<float>(kPi) * hz / rate;
        out[i] = std::sin(phase) * AD(t, 0.001f, 0.12f);
    }
    return out;
}

Buffer Snare(int rate, uint32_t seed) {
    Rng rng(seed);
    Buffer out = Silence(0.25f, rate);
    BandPass body(1800.f, 0.8f, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float noise = body(rng.Noise()) * AD(t, 0.001f, 0.07f);
        const float tone = std::sin(2.f * static_cast<float>(kPi) * 185.f * t) * AD(t, 0.001f, 0.04f);
        out[i] = noise * 1.6f + tone * 0.6f;
    }
    return out;
}

Buffer Hat(int rate, uint32_t seed, float decay = 0.025f) {
    Rng rng(seed);
    Buffer out = Silence(decay * 5.f, rate);
    HighPass hp(rate * 0.3f, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        out[i] = hp(rng.Noise()) * AD(t, 0.0005f, decay);
    }
    return out;
}

// --- Music ----------------------------------------------------------------------------------

// One loop of a four-chord song. `chords` hold MIDI notes (root first); each
// chord lasts one bar of four beats.
struct Song {
    float bpm;
    std::vector<std::array<int, 3>> chords;
    bool driving;  // gameplay: four-on-the-floor and eighth-note bass; menu: relaxed
    uint32_t seed;
};

Buffer RenderSong(const Song& song, int rate) {
    const float beat = 60.f / song.bpm;
    const float bar = beat * 4.f;
    Buffer out = Silence(bar * song.chords.size(), rate);
    auto at = [&](float seconds) { return static_cast<size_t>(seconds * rate + 0.5f); };
    const Buffer kick = Kick(rate);
    const Buffer snare = Snare(rate, song.seed + 1);
    Rng rng(song.seed);

    for (size_t c = 0; c < song.chords.size(); ++c) {
        const auto& chord = song.chords[c];
        const float start = bar * c;
        // Pad: the chord held for the bar, an octave around middle C.
        for (int note : chord) MixAt(out, Pad(MidiHz(static_cast<float>(note)), bar, rate), at(start), 0.22f, true);
        // Bass: the root two octaves down.
        const float root = MidiHz(static_cast<float>(chord[0] - 24));
        const int bassNotes = song.driving ? 8 : 4;
        for (int b = 0; b < bassNotes; ++b) {
            const float len = bar / bassNotes;
            // Driving bass jumps the octave on off-beats.
            const float hz = song.driving && (b % 2) ? root * 2.f : root;
            MixAt(out, Bass(hz, len * 0.9f, rate), at(start + b * len), song.driving ? 0.5f : 0.6f, true);
        }
        // Arpeggio: chord tones up and down an octave higher, plucked on eighths.
        const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            const int note = chord[pattern[e]] + 12 + (e == 5 ? 12 : 0);
            MixAt(out, Pluck(MidiHz(static_cast<float>(note)), beat * 1.5f, rate, song.seed + 100 + c * 8 + e),
                  at(start + e * beat / 2.f), song.driving ? 0.28f : 0.35f, true);
        }
        // Drums.
        for (int b = 0; b < 4; ++b) {
            const float t = start + b * beat;
            if (song.driving || b % 2 == 0) MixAt(out, kick, at(t), 0.9f, true);
            if (b % 2 == 1) MixAt(out, snare, at(t), song.driving ? 0.45f : 0.3f, true);
            const int hats = song.driving ? 4 : 2;
            for (int h = 0; h < hats; ++h) {
                const float accent = h == 0 ? 1.f : 0.6f;
                MixAt(out, Hat(rate, rng.Next(), h % 2 ? 0.015f : 0.03f), at(t + h * beat / hats),
                      0.18f * accent, true);
            }
        }
    }
    Normalize(out, 0.8f);
    return out;
}

// --- Effects ---------------------------------------------------------------------------------

// Engine loop at a firing frequency; whole cycles fit the loop so it repeats seamlessly.
Buffer EngineLoop(float firingHz, float roughness, uint32_t seed) {
    const int rate = kFxRate;
    Buffer out = Silence(1.f, rate);
    Rng rng(seed);
    const float f = std::round(firingHz);  // 1 s loop: whole cycles
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float w = 2.f * static_cast<float>(kPi) * f * t;
        // Combustion pulses: a fundamental rich in low harmonics, slightly uneven.
        float s = 0.f;
        for (int h = 1; h <= 10; ++h) s += std::sin(h * w + h * 0.7f) / (h * 0.8f + 0.2f);
        const float pulse = 0.6f + 0.4f * std::sin(w * 0.5f);  // alternate firings a little weaker
        out[i] = s * pulse + rng.Noise() * roughness;
    }
    LowPass body(firingHz * 6.f, rate);
    FilterCircular(out, [&](float x) { return body(x); });
    Normalize(out, 0.7f);
    return out;
}

// A rising or falling rush of air: band-passed noise whose centre glides.
Buffer Whoosh(float seconds, float fromHz, float toHz, float q, uint32_t seed, float peakAt = 0.5f) {
    const int rate = kFxRate;
    Buffer out = Silence(seconds, rate);
    Rng rng(seed);
    BandPass bp(fromHz, q, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float u = static_cast<float>(i) / out.size();
        bp.Set(fromHz * std::pow(toHz / fromHz, u), q);
        const float env = u < peakAt ? u / peakAt : std::pow(1.f - (u - peakAt) / (1.f - peakAt), 1.5f);
        out[i] = bp(rng.Noise()) * env;
    }
    Normalize(out, 0.8f);
    Fades(out, rate);
    return out;
}

Buffer Boost() {
    const int rate = kFxRate;
    Buffer out = Whoosh(1.2f, 300.f, 3000.f, 1.2f, 11, 0.15f);
    // A jet tone climbing under the rush.
    float phase = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        phase += 2.f * static_cast<float>(kPi) * (180.f + 500.f * t) / rate;
        const float tone = std::sin(phase) + 0.4f * std::sin(2.f * phase) + 0.2f * std::sin(3.f * phase);
        out[i] += tone * 0.25f * AHR(t, 0.05f, 0.6f, 0.5f);
    }
    Normalize(out, 0.85f);
    Fades(out, rate);
    return out;
}

Buffer Click() {
    const int rate = kFxRate;
    Buffer out = Silence(0.05f, rate);
    Rng rng(3);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        out[i] = std::sin(2.f * static_cast<float>(kPi) * 1900.f * t) * AD(t, 0.0005f, 0.008f) +
                 rng.Noise() * 0.3f * AD(t, 0.0002f, 0.002f);
    }
    Normalize(out, 0.7f);
    Fades(out, rate, 0.0005f, 0.005f);
    return out;
}

// Coins ticking up: bright two-tone dings, four per loop.
Buffer CoinCounter() {
    const int rate = kFxRate;
    Buffer out = Silence(0.4f, rate);
    for (int k = 0; k < 4; ++k) {
        const float hz = k % 2 ? MidiHz(88) : MidiHz(91);  // E6 / G6
        Buffer ding = Silence(0.2f, rate);
        for (size_t i = 0; i < ding.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float w = 2.f * static_cast<float>(kPi) * hz * t;
            ding[i] = (std::sin(w) + 0.5f * std::sin(2.f * w) + 0.2f * std::sin(3.01f * w)) * AD(t, 0.001f, 0.04f);
        }
        MixAt(out, ding, static_cast<size_t>(k * 0.1f * rate), 1.f, true);
    }
    Normalize(out, 0.6f);
    return out;
}

// Notes (MIDI, start beat, length in beats) played on bells over a closing chord.
Buffer Jingle(const std::vector<std::array<float, 3>>& notes, float bpm, const std::vector<int>& chord,
              float chordAt, float seconds, bool sad) {
    const int rate = kFxRate;
    const float beat = 60.f / bpm;
    Buffer out = Silence(seconds, rate);
    for (const auto& n : notes) {
        const float hz = MidiHz(n[0]);
        Buffer voice;
        if (sad) {
            // A muted horn falling: sawtooth-ish with slow vibrato.
            voice = Silence(n[2] * beat + 0.3f, rate);
            float phase = 0.f;
            LowPass lp(1200.f, rate);
            for (size_t i = 0; i < voice.size(); ++i) {
                const float t = static_cast<float>(i) / rate;
                const float vib = 1.f + 0.012f * std::sin(2.f * static_cast<float>(kPi) * 5.5f * t) * std::min(1.f, t * 3.f);
                phase += 2.f * static_cast<float>(kPi) * hz * vib / rate;
                float s = 0.f;
                for (int h = 1; h <= 8; ++h) s += std::sin(h * phase) / h;
                voice[i] = lp(s) * AHR(t, 0.03f, n[2] * beat - 0.05f, 0.25f);
            }
        } else {
            voice = Bell(hz, n[2] * beat + 0.8f, rate);
        }
        MixAt(out, voice, static_cast<size_t>(n[1] * beat * rate), 0.5f);
    }
    for (int note : chord) {
        Buffer pad = Pad(MidiHz(static_cast<float>(note)), seconds - chordAt * beat - 0.6f, rate);
        MixAt(out, pad, static_cast<size_t>(chordAt * beat * rate), sad ? 0.35f : 0.3f);
    }
    Normalize(out, 0.85f);
    Fades(out, rate, 0.002f, 0.3f);
    return out;
}

Buffer Crowd() {
    const int rate = kFxRate;
    Buffer out = Silence(3.f, rate);
    Rng rng(77);
    // A bed of voices: noise through shifting vowel-like resonances.
    BandPass f1(700.f, 3.f, rate), f2(1200.f, 4.f, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        f1.Set(650.f + 150.f * std::sin(t * 3.1f), 3.f);
        f2.Set(1150.f + 250.f * std::sin(t * 2.3f + 1.f), 4.f);
        const float n = rng.Noise();
        out[i] = (f1(n) + 0.7f * f2(n)) * 0.5f * AHR(t, 0.2f, 1.6f, 1.2f);
    }
    // Hundreds of hand claps.
    for (int c = 0; c < 260; ++c) {
        const float t = rng.Range(0.f, 2.6f);
        Buffer clap = Silence(0.03f, rate);
        BandPass bp(rng.Range(900.f, 2200.f), 1.5f, rate);
        for (size_t i = 0; i < clap.size(); ++i) clap[i] = bp(rng.Noise()) * AD(static_cast<float>(i) / rate, 0.0005f, 0.006f);
        const float fade = t < 2.f ? 1.f : 1.f - (t - 2.f) / 0.6f;
        MixAt(out, clap, static_cast<size_t>(t * rate), rng.Range(0.4f, 1.f) * fade * 1.8f);
    }
    Normalize(out, 0.8f);
    Fades(out, rate, 0.05f, 0.3f);
    return out;
}

Buffer Splash() {
    const int rate = kFxRate;
    Buffer out = Silence(1.1f, rate);
    Rng rng(21);
    LowPass lp(4000.f, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        lp.Set(500.f + 5000.f * std::exp(-t / 0.15f), rate);
        out[i] = lp(rng.Noise()) * AD(t, 0.005f, 0.25f);
    }
    // Bubbles: short rising sine blips.
    for (int b = 0; b < 14; ++b) {
        const float start = rng.Range(0.08f, 0.8f);
        const float hz = rng.Range(350.f, 900.f);
        Buffer blip = Silence(0.06f, rate);
        float phase = 0.f;
        for (size_t i = 0; i < blip.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            phase += 2.f * static_cast<float>(kPi) * hz * (1.f + t * 12.f) / rate;
            blip[i] = std::sin(phase) * AD(t, 0.002f, 0.015f);
        }
        MixAt(out, blip, static_cast<size_t>(start * rate), 0.25f);
    }
    Normalize(out, 0.8f);
    Fades(out, rate, 0.002f, 0.1f);
    return out;
}

Buffer CheckpointChime() {
    const int rate = kFxRate;
    Buffer out = Silence(1.f, rate);
    MixAt(out, Bell(MidiHz(88), 0.9f, rate), 0, 0.6f);                           // E6
    MixAt(out, Bell(MidiHz(95), 0.8f, rate), static_cast<size_t>(0.09f * rate), 0.6f);  // B6
    Normalize(out, 0.8f);
    Fades(out, rate);
    return out;
}

// A sung two-syllable call: a glottal buzz through moving vowel formants ("eh" then "oy").
Buffer CheckpointVoice() {
    const int rate = kFxRate;
    Buffer out = Silence(0.85f, rate);
    BandPass f1(530.f, 6.f, rate), f2(1850.f, 8.f, rate), f3(2500.f, 10.f, rate);
    float phase = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const bool second = t > 0.32f;
        const float pitch = second ? 220.f - 25.f * (t - 0.32f) : 196.f;
        phase += pitch / rate;
        phase -= std::floor(phase);
        const float buzz = 1.f - 2.f * phase;  // a bright sawtooth, like vocal folds
        // Formants glide from "eh" (530/1850) through "o" (500/900) to "ee" (300/2300).
        const float u = second ? std::min(1.f, (t - 0.32f) / 0.35f) : 0.f;
        const float a = second ? (u < 0.5f ? u * 2.f : 1.f) : 0.f;
        const float b = second ? (u < 0.5f ? 0.f : (u - 0.5f) * 2.f) : 0.f;
        f1.Set(530.f + (500.f - 530.f) * a + (300.f - 500.f) * b, 6.f);
        f2.Set(1850.f + (900.f - 1850.f) * a + (2300.f - 900.f) * b, 8.f);
        const float env = second ? AHR(t - 0.34f, 0.02f, 0.3f, 0.15f) : AHR(t, 0.02f, 0.22f, 0.06f);
        out[i] = (f1(buzz) + 0.6f * f2(buzz) + 0.3f * f3(buzz)) * env;
    }
    Normalize(out, 0.8f);
    Fades(out, rate);
    return out;
}

Buffer DoorOpen() {
    const int rate = kFxRate;
    Buffer out = Silence(0.7f, rate);
    Rng rng(5);
    // The latch.
    for (size_t i = 0; i < static_cast<size_t>(0.02f * rate); ++i)
        out[i] += rng.Noise() * AD(static_cast<float>(i) / rate, 0.0005f, 0.004f);
    // The hinge: a stick-slip creak, a buzz whose pitch wanders.
    BandPass body(900.f, 3.f, rate);
    float phase = 0.f;
    for (size_t i = static_cast<size_t>(0.05f * rate); i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate - 0.05f;
        const float hz = 140.f + 60.f * std::sin(t * 9.f) + 30.f * std::sin(t * 23.f);
        phase += hz / rate;
        phase -= std::floor(phase);
        const float stick = phase < 0.15f ? 1.f : 0.f;
        out[i] += body(stick + rng.Noise() * 0.1f) * AHR(t, 0.08f, 0.3f, 0.25f) * 0.8f;
    }
    Normalize(out, 0.7f);
    Fades(out, rate);
    return out;
}

Buffer DoorClose() {
    const int rate = kFxRate;
    Buffer out = Silence(0.45f, rate);
    Rng rng(6);
    LowPass lp(900.f, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float thud = std::sin(2.f * static_cast<float>(kPi) * (70.f + 40.f * std::exp(-t / 0.02f)) * t);
        out[i] = thud * AD(t, 0.001f, 0.08f) + lp(rng.Noise()) * AD(t, 0.001f, 0.05f) * 0.8f;
        // The latch catching a moment later.
        const float l = t - 0.035f;
        if (l > 0.f) out[i] += rng.Noise() * AD(l, 0.0003f, 0.004f) * 0.5f;
    }
    Normalize(out, 0.85f);
    Fades(out, rate);
    return out;
}

Buffer Crash() {
    const int rate = kFxRate;
    Buffer out = Silence(0.9f, rate);
    Rng rng(9);
    LowPass lp(2500.f, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        lp.Set(300.f + 3000.f * std::exp(-t / 0.1f), rate);
        const float boom = std::sin(2.f * static_cast<float>(kPi) * (50.f + 60.f * std::exp(-t / 0.05f)) * t);
        out[i] = lp(rng.Noise()) * AD(t, 0.001f, 0.2f) + boom * AD(t, 0.001f, 0.15f);
    }
    // Debris: scattered metallic ticks.
    for (int k = 0; k < 25; ++k) {
        const float start = rng.Range(0.05f, 0.7f);
        MixAt(out, Bell(rng.Range(1500.f, 4000.f), 0.08f, rate, 0.5f), static_cast<size_t>(start * rate),
              0.15f * (1.f - start));
    }
    Normalize(out, 0.85f);
    Fades(out, rate, 0.001f, 0.1f);
    return out;
}

// An engine revving up and settling: the idle loop's timbre with a pitch sweep.
Buffer CarRev() {
    const int rate = kFxRate;
    Buffer out = Silence(1.3f, rate);
    Rng rng(13);
    float phase = 0.f;
    LowPass lp(400.f, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float rev = t < 0.35f ? t / 0.35f : std::exp(-(t - 0.35f) / 0.35f);
        const float hz = 35.f + 95.f * rev;
        phase += 2.f * static_cast<float>(kPi) * hz / rate;
        float s = 0.f;
        for (int h = 1; h <= 10; ++h) s += std::sin(h * phase + h * 0.7f) / (h * 0.8f + 0.2f);
        lp.Set(hz * 6.f, rate);
        out[i] = lp(s + rng.Noise() * 0.3f) * (0.5f + 0.5f * rev);
    }
    Normalize(out, 0.8f);
    Fades(out, rate, 0.01f, 0.15f);
    return out;
}

// --- Writing ------------------------------------------------------------------------------------

// IMA ADPCM, mono: blocks of a 4-byte header (first sample, step index) and then
// two samples a byte, low nibble first.
constexpr int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct AdpcmState {
    int predictor = 0;
    int index = 0;
    // Encodes one sample and advances exactly as a decoder will.
    uint8_t Encode(int sample) {
        const int step = kStepTable[index];
        int diff = sample - predictor;
        uint8_t nibble = 0;
        if (diff < 0) {
            nibble = 8;
            diff = -diff;
        }
        int delta = step >> 3;
        if (diff >= step) {
            nibble |= 4;
            diff -= step;
            delta += step;
        }
        if (diff >= step >> 1) {
            nibble |= 2;
            diff -= step >> 1;
            delta += step >> 1;
        }
        if (diff >= step >> 2) {
            nibble |= 1;
            delta += step >> 2;
        }
        predictor += (nibble & 8) ? -delta : delta;
        predictor = std::clamp(predictor, -32768, 32767);
        index = std::clamp(index + kIndexTable[nibble], 0, 88);
        return nibble;
    }
};

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

std::vector<uint8_t> EncodeImaWav(const Buffer& samples, int rate) {
    const int blockAlign = rate > 16000 ? 512 : 256;
    const int perBlock = (blockAlign - 4) * 2 + 1;
    std::vector<int> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));

    std::vector<uint8_t> data;
    AdpcmState st;
    for (size_t start = 0; start < pcm.size(); start += static_cast<size_t>(perBlock)) {
        // Each block restarts from an exact sample; the step index carries on.
        st.predictor = pcm[start];
        Put16(data, static_cast<uint16_t>(static_cast<int16_t>(st.predictor)));
        data.push_back(static_cast<uint8_t>(st.index));
        data.push_back(0);
        for (int k = 1; k < perBlock; k += 2) {
            // Past the end the last block is padded with silence; the fact chunk cuts it off.
            auto at = [&](int j) { return start + j < pcm.size() ? pcm[start + j] : 0; };
            const uint8_t lo = st.Encode(at(k));
            const uint8_t hi = st.Encode(at(k + 1));
            data.push_back(static_cast<uint8_t>(lo | (hi << 4)));
        }
    }

    std::vector<uint8_t> wav;
    PutTag(wav, "RIFF");
    Put32(wav, static_cast<uint32_t>(4 + (8 + 20) + (8 + 4) + (8 + data.size())));
    PutTag(wav, "WAVE");
    PutTag(wav, "fmt ");
    Put32(wav, 20);
    Put16(wav, 0x0011);  // IMA ADPCM
    Put16(wav, 1);
    Put32(wav, static_cast<uint32_t>(rate));
    Put32(wav, static_cast<uint32_t>(static_cast<int64_t>(rate) * blockAlign / perBlock));
    Put16(wav, static_cast<uint16_t>(blockAlign));
    Put16(wav, 4);
    Put16(wav, 2);
    Put16(wav, static_cast<uint16_t>(perBlock));
    PutTag(wav, "fact");
    Put32(wav, 4);
    Put32(wav, static_cast<uint32_t>(samples.size()));
    PutTag(wav, "data");
    Put32(wav, static_cast<uint32_t>(data.size()));
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
}

bool Write(const std::string& dir, const std::string& name, const Buffer& samples, int rate, size_t& total) {
    const std::vector<uint8_t> wav = EncodeImaWav(samples, rate);
    const std::string path = dir + "/" + name + ".wav";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    if (!out) {
        std::fprintf(stderr, "gen_sounds: cannot write '%s'\n", path.c_str());
        return false;
    }
    total += wav.size();
    std::printf("%-22s %6.2f s %7zu bytes\n", (name + ".wav").c_str(), static_cast<double>(samples.size()) / rate,
                wav.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(STUNTYARD_SOURCE_CONTENT_DIR) + "/audio";

    // C major, I-vi-IV-V, unhurried: the menu.
    const Song menu{100.f, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, false, 1000};
    // A minor, i-VI-III-VII, driving: the course.
    const Song gameplay{120.f, {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}, true, 2000};
    // The finish-line dance: two bars, brighter and quicker.
    const Song dance{128.f, {{62, 66, 69}, {59, 62, 66}}, true, 3000};

    struct Item {
        const char* name;
        std::function<Buffer()> make;
        int rate;
    };
    const Item items[] = {
        {"engine_idle", [] { return EngineLoop(32.f, 0.25f, 1); }, kFxRate},
        {"engine_low", [] { return EngineLoop(55.f, 0.2f, 2); }, kFxRate},
        {"engine_high", [] { return EngineLoop(110.f, 0.15f, 3); }, kFxRate},
        {"boost", Boost, kFxRate},
        {"jump_whoosh_1", [] { return Whoosh(0.6f, 400.f, 1600.f, 2.f, 31); }, kFxRate},
        {"jump_whoosh_2", [] { return Whoosh(0.7f, 1800.f, 500.f, 2.5f, 32, 0.35f); }, kFxRate},
        {"jump_whoosh_3", [] { return Whoosh(0.55f, 700.f, 2400.f, 1.5f, 33, 0.6f); }, kFxRate},
        {"click", Click, kFxRate},
        {"coin_counter", CoinCounter, kFxRate},
        {"level_complete",
         [] {
             // C E G C' rising, then the top held over a C major chord.
             return Jingle({{72, 0, 0.5f}, {76, 0.5f, 0.5f}, {79, 1, 0.5f}, {84, 1.5f, 2.5f}}, 150.f, {60, 64, 67},
                           1.5f, 2.6f, false);
         },
         kFxRate},
        {"level_failed",
         [] {
             // Falling by semitones to a long low note over a C minor chord.
             return Jingle({{67, 0, 0.9f}, {66, 1, 0.9f}, {65, 2, 0.9f}, {64, 3, 2.5f}}, 120.f, {48, 51, 55}, 3.f,
                           3.2f, true);
         },
         kFxRate},
        {"crowd", Crowd, kFxRate},
        {"water_splash", Splash, kFxRate},
        {"checkpoint", CheckpointChime, kFxRate},
        {"checkpoint_voice", CheckpointVoice, kFxRate},
        {"door_open", DoorOpen, kFxRate},
        {"door_close", DoorClose, kFxRate},
        {"crash", Crash, kFxRate},
        {"car_rev", CarRev, kFxRate},
        {"music_menu", [&] { return RenderSong(menu, kMusicRate); }, kMusicRate},
        {"music_gameplay", [&] { return RenderSong(gameplay, kMusicRate); }, kMusicRate},
        {"dance", [&] { return RenderSong(dance, kMusicRate); }, kMusicRate},
    };
    size_t total = 0;
    for (const Item& item : items)
        if (!Write(dir, item.name, item.make(), item.rate, total)) return 1;
    std::printf("%zu bytes in %s\n", total, dir.c_str());
    return 0;
}
