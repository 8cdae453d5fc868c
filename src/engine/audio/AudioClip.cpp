/*
 * Turns raw samples, WAV files and Ogg Vorbis files into clips of interleaved floats. Load reads
 * the whole file into memory, picks a decoder from its leading bytes and hands the decoded samples
 * to FromSamples, where the 16-bit path ends as well. That function is the gate that checks the
 * format and trims the data before a clip is built. Failures are logged and come back as nullptr.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Content.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/OggDecoder.h"
#include "engine/core/Log.h"

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), channels_(channels), frequency_(frequency) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency) {
    // Has to run before the trimming below, which takes a remainder by channels and would divide
    // by zero.
    if (channels < 1 || frequency < 1) {
        Log::Error("Audio clip '" + name + "' needs at least one channel and a positive rate");
        return nullptr;
    }
    // A trailing partial frame would make every reader check bounds; drop it.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, const std::vector<int16_t>& samples, int channels,
                                                int frequency) {
    std::vector<float> f(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1, so the result stays
    // in [-1, 1].
    for (size_t i = 0; i < samples.size(); ++i) f[i] = samples[i] / 32768.f;
    return FromSamples(std::move(name), std::move(f), channels, frequency);
}

namespace {
std::string StemOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    // A leading dot does not start an extension: "audio/click.wav" gives "click", while ".wav"
    // stays ".wav".
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// SDL parses the RIFF container and converts any PCM layout it knows to floats,
// keeping the file's own channels and rate (the mixer resamples while playing).
std::shared_ptr<AudioClip> DecodeWav(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Compressed files (our sound set is IMA ADPCM) pad their last block; the fact
    // chunk says where the sound really ends, and loops must end exactly there.
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    // Wraps the bytes without copying them, so they must outlive the load. The 1 passed to
    // SDL_LoadWAV_RW makes SDL close the wrapper, even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        Log::Error("Cannot load sound '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so only the sample format changes.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) < 0) {
        Log::Error("Cannot load sound '" + path + "': " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest size the data reaches: 1000 bytes
    // of 16-bit audio become 2000 bytes of floats.
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Cannot load sound '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    // When no conversion was needed the data was already float, and its loaded length still holds.
    const size_t bytesOut = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytesOut / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return AudioClip::FromSamples(StemOf(path), std::move(samples), spec.channels, spec.freq);
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot load sound '" + path + "': the file cannot be opened");
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The WAVE tag sits at bytes 8 to 11, after a 4-byte size, so 12 bytes must exist before
    // comparing.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return DecodeWav(path, bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        int channels = 0, rate = 0;
        std::vector<float> samples;
        std::string problem = DecodeOggVorbis(bytes, samples, channels, rate);
        if (!problem.empty()) {
            Log::Error("Cannot load sound '" + path + "': " + problem);
            return nullptr;
        }
        return FromSamples(StemOf(path), std::move(samples), channels, rate);
    }
    Log::Error("Cannot load sound '" + path + "': not a WAV or OGG file");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadContent(const std::string& relative) {
    return Load(Content::Path(relative));
}
