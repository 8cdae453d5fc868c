/*
 * Has stb_vorbis decode the whole stream to 16-bit samples in one call, then scales them into the
 * caller's float vector, which stays untouched when decoding fails.
 */
#include "engine/audio/OggDecoder.h"

#include <cstdlib>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

std::string DecodeOggVorbis(const std::vector<unsigned char>& bytes, std::vector<float>& samples, int& channels,
                            int& rate) {
    short* pcm = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &pcm);
    // The library allocates the buffer with malloc and this function owns it, so both exits free
    // it; freeing null does nothing.
    if (frames < 0 || !pcm) {
        std::free(pcm);
        return "the Ogg Vorbis stream does not decode";
    }
    // Frames count per channel: 1000 stereo frames need 2000 floats.
    samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    // Dividing by 32768 maps -32768 to -1 and 32767 to just under 1.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = pcm[i] / 32768.f;
    std::free(pcm);
    return "";
}
