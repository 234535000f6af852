#include "platform/wave_file.h"

#include <algorithm>

#include "base/byte_reader.h"

namespace {

constexpr std::uint32_t MaxRate = 384000;

// `bytes` holds the whole file of `size` bytes, or (without samples) its first bytes.
Wave Read(std::span<const std::uint8_t> bytes, std::size_t size, const std::string& what, bool withSamples) {
  ByteReader in(bytes, what);
  if (!in.Tag("RIFF", "RIFF header")) in.Fail("not a RIFF file");
  const std::uint32_t riffSize = in.U32("RIFF header");
  if (!in.Tag("WAVE", "RIFF header")) in.Fail("not a WAVE file");
  if (std::uint64_t(riffSize) + 8 != size)
    in.Fail("RIFF size field " + std::to_string(riffSize) + " does not match " + std::to_string(size) + " bytes");

  if (!in.Tag("fmt ", "format chunk")) in.Fail("expected the \"fmt \" chunk first");
  const std::uint32_t fmtSize = in.U32("format chunk");
  if (fmtSize != 16) in.Fail("format chunk is " + std::to_string(fmtSize) + " bytes, expected 16");
  const std::uint16_t format = in.U16("format chunk");
  const std::uint16_t channels = in.U16("format chunk");
  const std::uint32_t rate = in.U32("format chunk");
  const std::uint32_t byteRate = in.U32("format chunk");
  const std::uint16_t blockAlign = in.U16("format chunk");
  const std::uint16_t bits = in.U16("format chunk");
  if (format != 1) in.Fail("not PCM (format " + std::to_string(format) + ")");
  if (channels != 1) in.Fail("expected 1 channel, found " + std::to_string(channels));
  if (bits != 16) in.Fail("expected 16 bits a sample, found " + std::to_string(bits));
  if (rate == 0 || rate > MaxRate) in.Fail("unsupported sample rate " + std::to_string(rate));
  if (blockAlign != 2 || byteRate != rate * 2) in.Fail("byte rate or block align inconsistent with mono 16-bit");

  if (size == in.Offset()) in.Fail("missing \"data\" chunk");
  if (!in.Tag("data", "data chunk")) in.Fail("expected the \"data\" chunk after \"fmt \"");
  const std::uint32_t dataSize = in.U32("data chunk");
  if (dataSize % 2 != 0) in.Fail("data chunk size " + std::to_string(dataSize) + " is not whole samples");
  const std::size_t remaining = size - in.Offset();
  if (dataSize != remaining)
    in.Fail(dataSize > remaining ? "truncated data chunk" : "unexpected bytes after the data chunk");

  Wave wave;
  wave.SampleRate = int(rate);
  if (!withSamples) return wave;
  const auto data = in.Take(dataSize, "data chunk");
  wave.Samples.resize(dataSize / 2);
  for (std::size_t i = 0; i < wave.Samples.size(); ++i)
    wave.Samples[i] = std::int16_t(std::uint16_t(data[2 * i] | (data[2 * i + 1] << 8)));
  return wave;
}

}  // namespace

Wave ReadWaveFile(std::span<const std::uint8_t> bytes, const std::string& what) {
  return Read(bytes, bytes.size(), what, true);
}

Wave ReadWaveHeader(std::span<const std::uint8_t> bytes, const std::string& what) {
  return Read(bytes, bytes.size(), what, false);
}

Wave ReadWaveHeader(std::span<const std::uint8_t> head, std::size_t size, const std::string& what) {
  return Read(head.first(std::min(head.size(), size)), size, what, false);
}
