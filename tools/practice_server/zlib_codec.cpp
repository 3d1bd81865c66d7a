/*
 * Each call sets up and ends its own z_stream, so a lost message cannot spoil the next. Both
 * directions clear the output first and leave it empty on failure, which makeDeflateBomb passes on
 * as an empty string.
 */
#include "tools/practice_server/zlib_codec.h"

#include <zlib.h>

#include <vector>

namespace practice {

bool deflateMessage(std::string_view data, int level, std::string* out) {
  out->clear();
  z_stream zs{};
  if (deflateInit(&zs, level < 0 ? 0 : (level > 9 ? 9 : level)) != Z_OK) {
    return false;
  }
  // One deflate call must take all the input and the flush marker, hence room beyond zlib's bound.
  std::vector<unsigned char> buffer(deflateBound(&zs, data.size()) + 64);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = buffer.data();
  zs.avail_out = static_cast<uInt>(buffer.size());
  const int rc = deflate(&zs, Z_SYNC_FLUSH);
  const bool ok = (rc == Z_OK || rc == Z_BUF_ERROR) && zs.avail_in == 0;
  if (ok) {
    out->assign(reinterpret_cast<const char*>(buffer.data()), buffer.size() - zs.avail_out);
  }
  deflateEnd(&zs);
  return ok;
}

bool inflateMessage(std::string_view data, std::string* out, std::size_t limit) {
  out->clear();
  if (data.size() < 2) {
    return false;
  }
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    return false;
  }
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  unsigned char chunk[4096];
  bool ok = true;
  while (true) {
    zs.next_out = chunk;
    zs.avail_out = sizeof(chunk);
    const int rc = inflate(&zs, Z_SYNC_FLUSH);
    const std::size_t produced = sizeof(chunk) - zs.avail_out;
    // Checked before appending: at a limit of 65536, sixteen full chunks pass and one more byte
    // fails.
    if (out->size() + produced > limit) {
      ok = false;
      break;
    }
    out->append(reinterpret_cast<const char*>(chunk), produced);
    if (rc == Z_STREAM_END) {
      break;
    }
    if (rc == Z_BUF_ERROR || (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)) {
      // All input used: the synchronising flush ends a message without a final block.
      break;
    }
    if (rc != Z_OK) {
      ok = false;
      break;
    }
  }
  inflateEnd(&zs);
  // Bytes left over after a stream end fail the message, as does one that inflates to nothing.
  if (!ok || zs.avail_in != 0 || out->empty()) {
    out->clear();
    return false;
  }
  return true;
}

std::string makeDeflateBomb(std::size_t inflated_size, int level) {
  std::string out;
  // Level 0 would store the blanks uncompressed, so anything below 1 becomes 9.
  deflateMessage(std::string(inflated_size, ' '), level < 1 ? 9 : level, &out);
  return out;
}

}  // namespace practice
