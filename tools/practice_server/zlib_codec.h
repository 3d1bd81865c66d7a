// The simulator's message compression as the server side speaks it: every datagram is one
// independent zlib stream (RFC 1950 header) ended by a synchronising flush, with no final
// block and no checksum. Free functions; no state is kept between messages.
#ifndef PRACTICE_SERVER_ZLIB_CODEC_H
#define PRACTICE_SERVER_ZLIB_CODEC_H

#include <cstddef>
#include <string>
#include <string_view>

namespace practice {

// Largest text a received datagram may inflate to (far above any real message).
constexpr std::size_t MAX_INFLATED_SIZE = 64 * 1024;

// Compresses `data` at `level` (0 = stored blocks, up to 9). Returns false on a zlib failure.
bool deflateMessage(std::string_view data, int level, std::string* out);

// Inflates one datagram. Fails (false) on a broken stream, on a datagram that does not
// start a zlib stream, or when the output would exceed `limit` bytes.
bool inflateMessage(std::string_view data, std::string* out, std::size_t limit = MAX_INFLATED_SIZE);

// A crafted datagram that inflates to `inflated_size` bytes of blanks: the decompression bomb
// the fault switches send once compression is on.
std::string makeDeflateBomb(std::size_t inflated_size, int level);

}  // namespace practice

#endif
