// zlib codecs for the compressed server protocol: one independent zlib stream per message.
#ifndef LUMO_COMPRESS_GZCOMPRESSOR_H
#define LUMO_COMPRESS_GZCOMPRESSOR_H

#include <memory>
#include <string>

namespace lumo {

// Deflates one whole message per call into one zlib stream (two-byte header, ended with a
// synchronising flush, no final block), then resets the stream so each output decodes on
// its own. The output area is allocated on the first call and grown by half when a message
// needs more; it is never shrunk. Not copyable. Single-threaded.
class GZCompressor {
 public:
  // A level above 9 is used as 9.
  explicit GZCompressor(int level = 6);
  GZCompressor(const GZCompressor&) = delete;
  GZCompressor& operator=(const GZCompressor&) = delete;
  ~GZCompressor();

  // Returns zlib's result of deflateParams.
  int setLevel(int level);

  // Replaces dest with the compressed form of the len bytes at src. Returns zlib's last
  // result: Z_BUF_ERROR (-5) is the normal end; Z_MEM_ERROR (-4) leaves dest empty.
  int compress(const char* src, int len, std::string& dest);

  // Capacity of the output area in bytes (0 before the first call).
  int bufferSize() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> M_impl;
};

// Inflates one whole datagram per call and resets the stream afterwards. A message that
// would inflate beyond MAX_MESSAGE_SIZE bytes is refused: dest is left empty, the stream is
// reset and TOO_LARGE is returned. Not copyable. Single-threaded.
class GZDecompressor {
 public:
  // Largest inflated message accepted; real server messages stay far below it.
  static constexpr int MAX_MESSAGE_SIZE = 64 * 1024;
  // Result of decompress() for a message beyond MAX_MESSAGE_SIZE (outside zlib's codes).
  static constexpr int TOO_LARGE = -100;

  GZDecompressor();
  GZDecompressor(const GZDecompressor&) = delete;
  GZDecompressor& operator=(const GZDecompressor&) = delete;
  ~GZDecompressor();

  // Replaces dest with the inflated form of the len bytes at src. Returns zlib's last
  // result (Z_BUF_ERROR is the normal end), or TOO_LARGE with dest empty.
  int decompress(const char* src, int len, std::string& dest);

  // Capacity of the output area in bytes (0 before the first call).
  int bufferSize() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> M_impl;
};

}  // namespace lumo

#endif
