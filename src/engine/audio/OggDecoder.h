#pragma once
// Ogg Vorbis decoding for AudioClip::Load, kept in its own file because the
// decoder it wraps is a large C library compiled here with its warnings silenced.
#include <string>
#include <vector>

// Decodes a whole Ogg Vorbis file into interleaved floats. Returns "" on success,
// else a short description of the problem.
std::string DecodeOggVorbis(const std::vector<unsigned char>& bytes, std::vector<float>& samples, int& channels,
                            int& rate);
