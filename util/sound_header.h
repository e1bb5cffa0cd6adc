// What a sound file's header declares about its length, read before any
// audio library decodes it.
//
// The audio library sizes its sample vector from the header alone: a forged
// header of a few dozen bytes can ask for gigabytes, and the allocation ends
// the program or keeps memory it never needed. These readers let a loader
// refuse such a file first.
#ifndef ZARVOK_UTIL_SOUND_HEADER_H
#define ZARVOK_UTIL_SOUND_HEADER_H

#include <cstdint>
#include <string>

namespace util {

// The most decoded samples (all channels counted) one sound buffer may hold:
// ten minutes of 48 kHz stereo, about 110 MB.
constexpr std::uint64_t kMaxBufferSamples = 48000ull * 2 * 60 * 10;

// The most samples a compressed file (FLAC, Ogg Vorbis) may declare per byte
// of file. Even silence, the best case of either coder, stays well below it.
constexpr std::uint64_t kMaxSamplesPerByte = 4096;

// "" when the file's declared length fits the file: a WAV whose data chunk
// lies within the file, a FLAC or Ogg Vorbis file that declares no more than
// kMaxSamplesPerByte samples for each byte it holds. Otherwise why not, such
// as "declares 4294967280 bytes of samples in a file of 44 bytes". The check
// fails closed: a file of one of these formats whose length cannot be found
// (a WAV without a data chunk, however many chunks come first, or without a
// format chunk of a sample width before its data; a FLAC file
// without its stream information; an Ogg file without a readable Vorbis
// stream) is refused too. Files of other formats give "": the audio library
// refuses those itself without sizing anything.
std::string CheckSoundLength(const std::string& path);

// CheckSoundLength, and for a file to be decoded whole into memory also the
// bound of kMaxBufferSamples.
std::string CheckSoundBufferLength(const std::string& path);

}  // namespace util

#endif  // ZARVOK_UTIL_SOUND_HEADER_H
