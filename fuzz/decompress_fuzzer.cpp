// The decompressor on raw datagrams: one long-lived decompressor, as in the client, takes
// every input as one received datagram. The input also goes through the compressor and
// must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumo/compress/gzcompressor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static lumo::GZDecompressor decompressor;
  static lumo::GZCompressor compressor(3);
  const char* bytes = reinterpret_cast<const char*>(data);
  const int len = static_cast<int>(size);

  std::string text;
  decompressor.decompress(bytes, len, text);
  if (text.size() > static_cast<std::size_t>(lumo::GZDecompressor::MAX_MESSAGE_SIZE)) {
    std::abort();  // the size limit did not hold
  }

  std::string packed;
  compressor.compress(bytes, len, packed);
  std::string unpacked;
  decompressor.decompress(packed.data(), static_cast<int>(packed.size()), unpacked);
  if (size <= static_cast<std::size_t>(lumo::GZDecompressor::MAX_MESSAGE_SIZE) &&
      unpacked != std::string(bytes, size)) {
    std::abort();  // a message did not survive the round trip
  }
  return 0;
}
