// Helpers shared by the fuzz targets: turning libFuzzer's byte buffer into the forms the
// readers take.
#ifndef LUMO_FUZZ_FUZZ_INPUT_H
#define LUMO_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo_fuzz {

// The bytes as a message text: like a datagram, the text ends at the first zero byte.
inline std::string messageText(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const std::string::size_type zero = text.find('\0');
  if (zero != std::string::npos) {
    text.resize(zero);
  }
  return text;
}

// The bytes split into words at zero bytes and newlines, as a shell would hand arguments.
inline std::vector<std::string> splitWords(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\0' || c == '\n') {
      words.emplace_back();
    } else {
      words.back().push_back(c);
    }
  }
  return words;
}

}  // namespace lumo_fuzz

#endif
