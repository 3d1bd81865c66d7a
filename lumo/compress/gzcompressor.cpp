/*
 * Compresses and expands whole messages with zlib, one message per call. Both codecs go through
 * runStream, which feeds the input to deflate or inflate, enlarges the output area as needed,
 * copies the result to dest and resets the stream. Each codec keeps its own stream and area
 * between calls, so neither is set up again for each message. If zlib fails to initialise, M_ready
 * stays false and compress, setLevel and decompress return Z_STREAM_ERROR.
 */
#include "lumo/compress/gzcompressor.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lumo {

namespace {

// The area comes from malloc so that realloc can enlarge it, and must therefore be released with
// free, not delete.
struct FreeDeleter {
  void operator()(Bytef* p) const { std::free(p); }
};

// The output area shared by every message of one codec.
struct OutArea {
  std::unique_ptr<Bytef, FreeDeleter> M_data;
  std::size_t M_capacity = 0;
};

using StreamStep = int (*)(z_streamp, int);
using StreamReset = int (*)(z_streamp);

// Runs one whole message through step with the synchronising flush, growing the area by
// half whenever it is full. With a non-zero limit, output beyond limit bytes ends the call
// with GZDecompressor::TOO_LARGE; the area then holds at most about 1.5 × limit bytes.
// The stream is reset afterwards whatever happened, so the next message starts clean.
int runStream(z_stream& stream, OutArea& area, StreamStep step, StreamReset reset, const char* src,
              int len, std::size_t first_capacity, std::size_t limit, std::string& dest) {
  // Clearing first means every early return leaves dest empty. It also means src must not point
  // into dest.
  dest.clear();
  if (len < 0) {
    len = 0;
  }

  if (!area.M_data) {
    // malloc(0) may return null, which would look like a lack of memory, so an empty first message
    // still gets one byte.
    const std::size_t capacity = std::max<std::size_t>(first_capacity, 1);
    area.M_data.reset(static_cast<Bytef*>(std::malloc(capacity)));
    if (!area.M_data) {
      return Z_MEM_ERROR;
    }
    area.M_capacity = capacity;
  }

  stream.next_out = area.M_data.get();
  stream.avail_out = static_cast<uInt>(area.M_capacity);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(src));
  stream.avail_in = static_cast<uInt>(len);
  const uLong total_before = stream.total_out;

  int result = Z_OK;
  bool too_large = false;
  // Z_OK means progress was made. Once the input is used up and flushed, the next step can do
  // nothing, returns Z_BUF_ERROR and ends the loop. Inflate can also end it with Z_STREAM_END or a
  // data error.
  do {
    if (stream.avail_out == 0) {
      // The area is full: everything in it was produced by this call.
      if (limit != 0 && area.M_capacity > limit) {
        too_large = true;
        break;
      }
      // Capacities run 1000, 1500, 2250 and so on. The minimum of 1 matters for a one-byte area,
      // where half is 0 and the loop would never gain room.
      const std::size_t growth = std::max<std::size_t>(area.M_capacity / 2, 1);
      Bytef* grown = static_cast<Bytef*>(std::realloc(area.M_data.get(), area.M_capacity + growth));
      if (!grown) {
        result = Z_MEM_ERROR;
        break;
      }
      // realloc has already disposed of the old block, so the owner must let go of it without
      // freeing it. If realloc fails, the old block is still valid and stays owned.
      area.M_data.release();
      area.M_data.reset(grown);
      // The block may have moved, so the write position is recomputed from its old end. The
      // capacity must be raised only after this.
      stream.next_out = grown + area.M_capacity;
      stream.avail_out = static_cast<uInt>(growth);
      area.M_capacity += growth;
    }
    result = step(&stream, Z_SYNC_FLUSH);
  } while (result == Z_OK);

  const std::size_t produced = stream.total_out - total_before;
  // Catches output that passed the limit without filling the area: 70000 bytes in a 98304-byte
  // area are refused for a limit of 65536.
  if (limit != 0 && produced > limit) {
    too_large = true;
  }
  if (too_large) {
    result = GZDecompressor::TOO_LARGE;
  } else if (result != Z_MEM_ERROR) {
    // After a data error dest receives what was decoded before it, so callers have to check the
    // result code.
    dest.assign(reinterpret_cast<const char*>(area.M_data.get()), produced);
  }

  reset(&stream);
  stream.next_out = area.M_data.get();
  stream.avail_out = static_cast<uInt>(area.M_capacity);
  return result;
}

// Only the top is clamped. Lower values pass through, so -1 still selects zlib's default level.
int clampLevel(int level) { return std::min(level, 9); }

}  // namespace

struct GZCompressor::Impl {
  z_stream M_stream;
  OutArea M_out;
  bool M_ready = false;

  Impl() { std::memset(&M_stream, 0, sizeof(M_stream)); }
};

GZCompressor::GZCompressor(int level) : M_impl(new Impl) {
  level = clampLevel(level);
  // Z_NULL selects zlib's own allocators; deflateInit reads these fields, so they are set before
  // it.
  M_impl->M_stream.zalloc = Z_NULL;
  M_impl->M_stream.zfree = Z_NULL;
  M_impl->M_stream.opaque = Z_NULL;
  M_impl->M_ready = (deflateInit(&M_impl->M_stream, level) == Z_OK);
  if (M_impl->M_ready) {
    deflateParams(&M_impl->M_stream, level, Z_DEFAULT_STRATEGY);
  }
}

GZCompressor::~GZCompressor() {
  if (M_impl->M_ready) {
    deflateEnd(&M_impl->M_stream);
  }
}

// runStream resets the stream after each message and a reset keeps the level, so the new level
// holds from the next compress call on.
int GZCompressor::setLevel(int level) {
  if (!M_impl->M_ready) {
    return Z_STREAM_ERROR;
  }
  return deflateParams(&M_impl->M_stream, clampLevel(level), Z_DEFAULT_STRATEGY);
}

int GZCompressor::compress(const char* src, int len, std::string& dest) {
  if (!M_impl->M_ready) {
    dest.clear();
    return Z_STREAM_ERROR;
  }
  // Leaves room for data that does not shrink: 1000 bytes ask for 1022. This size counts only for
  // the first message; later ones start with the area as it is.
  const std::size_t first_capacity =
      static_cast<std::size_t>(static_cast<double>(std::max(len, 0)) * 1.01 + 12);
  const int result = runStream(M_impl->M_stream, M_impl->M_out, &deflate, &deflateReset, src, len,
                               first_capacity, 0, dest);
  return result;
}

int GZCompressor::bufferSize() const { return static_cast<int>(M_impl->M_out.M_capacity); }

struct GZDecompressor::Impl {
  z_stream M_stream;
  OutArea M_out;
  bool M_ready = false;

  Impl() { std::memset(&M_stream, 0, sizeof(M_stream)); }
};

GZDecompressor::GZDecompressor() : M_impl(new Impl) {
  M_impl->M_stream.zalloc = Z_NULL;
  M_impl->M_stream.zfree = Z_NULL;
  M_impl->M_stream.opaque = Z_NULL;
  M_impl->M_stream.next_in = Z_NULL;
  M_impl->M_stream.avail_in = 0;
  M_impl->M_ready = (inflateInit(&M_impl->M_stream) == Z_OK);
}

GZDecompressor::~GZDecompressor() {
  if (M_impl->M_ready) {
    inflateEnd(&M_impl->M_stream);
  }
}

int GZDecompressor::decompress(const char* src, int len, std::string& dest) {
  if (!M_impl->M_ready) {
    dest.clear();
    return Z_STREAM_ERROR;
  }
  // The cast comes before the doubling, so a large len cannot overflow int. 500 bytes ask for
  // 1000.
  const std::size_t first_capacity = static_cast<std::size_t>(std::max(len, 0)) * 2;
  const int result = runStream(M_impl->M_stream, M_impl->M_out, &inflate, &inflateReset, src, len,
                               first_capacity, MAX_MESSAGE_SIZE, dest);
  return result;
}

int GZDecompressor::bufferSize() const { return static_cast<int>(M_impl->M_out.M_capacity); }

}  // namespace lumo
