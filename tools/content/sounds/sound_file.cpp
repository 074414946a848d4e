/*
 * Encodes samples in memory as 16-bit WAV or Ogg Vorbis. libsndfile writes through the callbacks
 * of MemoryFile, and the finished string is handed back. Ogg output then gets a fixed serial
 * number in its pages, with their checksums worked out anew, so that equal samples give equal
 * bytes.
 */
#include "content/sounds/sound_file.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

#include <sndfile.h>

namespace content::sounds {
namespace {

/// The file in memory that libsndfile writes to.
struct MemoryFile {
  std::string bytes;
  sf_count_t position = 0;

  static MemoryFile& Of(void* self) { return *static_cast<MemoryFile*>(self); }
  static sf_count_t Length(void* self) { return std::ssize(Of(self).bytes); }
  static sf_count_t Tell(void* self) { return Of(self).position; }
  // The file is opened for writing only, so there is nothing to hand out.
  static sf_count_t Read(void*, sf_count_t, void*) { return 0; }

  static sf_count_t Seek(sf_count_t offset, int from, void* self) {
    // SEEK_SET falls to the last case and counts from 0. With 100 bytes held, an offset of -10
    // from SEEK_END gives position 90.
    return Of(self).position = offset + (from == SEEK_CUR ? Tell(self) : from == SEEK_END ? Length(self) : 0);
  }

  static sf_count_t Write(const void* data, sf_count_t count, void* self) {
    MemoryFile& file = Of(self);
    // Grows the file but never shortens it, since libsndfile can go back to fill in a header: 4
    // bytes written at position 4 of 1000 leave the length at 1000.
    file.bytes.resize(std::max(Length(self), file.position + count));
    std::copy_n(static_cast<const char*>(data), count, file.bytes.begin() + file.position);
    file.position += count;
    return count;
  }
};

std::string Encode(const Samples& samples, int format) {
  // The Vorbis encoder takes stack space in proportion to what it is handed at once.
  constexpr size_t kBlockFrames = 4096;
  MemoryFile memory;
  SF_VIRTUAL_IO io{MemoryFile::Length, MemoryFile::Seek, MemoryFile::Read, MemoryFile::Write, MemoryFile::Tell};
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 2;
  info.format = format;
  // Declared after the memory and the callbacks, so on an exception the file is closed while they
  // still exist.
  std::unique_ptr<SNDFILE, decltype(&sf_close)> file(sf_open_virtual(&io, SFM_WRITE, &info, &memory), sf_close);
  if (!file) throw std::runtime_error(sf_strerror(nullptr));
  for (size_t first = 0; first < samples.size(); first += kBlockFrames) {
    const auto count = static_cast<sf_count_t>(std::min(kBlockFrames, samples.size() - first));
    // Passes the frames as a plain run of floats, which relies on Frame being just left and right.
    if (sf_writef_float(file.get(), &samples[first].left, count) != count) {
      throw std::runtime_error(sf_strerror(file.get()));
    }
  }
  // Closing writes out what the encoder still holds, so it has to come before the bytes are taken.
  file.reset();
  return std::move(memory.bytes);
}

uint32_t OggChecksum(std::span<const char> page) {
  constexpr uint32_t kPolynomial = 0x04c11db7;
  uint32_t sum = 0;
  for (const char byte : page) {
    // Bits enter from the top, the sum starts at 0 and nothing is inverted at the end, so zlib's
    // crc32 would not match. A single byte of 1 gives the polynomial itself.
    sum ^= uint32_t{static_cast<uint8_t>(byte)} << 24;
    for (int bit = 0; bit < 8; ++bit) sum = (sum << 1) ^ (sum >> 31 != 0 ? kPolynomial : 0);
  }
  return sum;
}

/// libsndfile draws the stream's serial number at random; this sets it in every page (RFC 3533).
void FixSerialNumber(std::string& ogg) {
  constexpr size_t kSerialAt = 14;
  constexpr size_t kChecksumAt = 22;
  constexpr size_t kSegmentCountAt = 26;
  constexpr size_t kHeaderSize = 27;
  for (size_t page = 0; page < ogg.size();) {
    const auto byteAt = [&](size_t offset) { return static_cast<uint8_t>(ogg.at(page + offset)); };
    const auto store = [&](size_t offset, uint32_t value) {
      // Stores the lowest byte first, whatever the byte order of the machine.
      for (size_t i = 0; i < sizeof value; ++i) ogg.at(page + offset + i) = static_cast<char>(value >> (8 * i));
    };
    const size_t segments = byteAt(kSegmentCountAt);
    size_t size = kHeaderSize + segments;
    // The table after the header holds the segment lengths. Two segments of 255 and 10 bytes make
    // a page of 27 + 2 + 265 = 294.
    for (size_t i = 0; i < segments; ++i) size += byteAt(kHeaderSize + i);
    store(kSerialAt, 1);
    // The checksum is defined over the page with its own field at zero, and it covers the serial
    // number, so the serial is stored first.
    store(kChecksumAt, 0);
    store(kChecksumAt, OggChecksum(std::span(ogg).subspan(page, size)));
    page += size;
  }
}

}  // namespace

std::string EncodeWav(const Samples& samples) { return Encode(samples, SF_FORMAT_WAV | SF_FORMAT_PCM_16); }

std::string EncodeOgg(const Samples& samples) {
  std::string ogg = Encode(samples, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  FixSerialNumber(ogg);
  return ogg;
}

}  // namespace content::sounds
