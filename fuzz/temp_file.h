// A file in /tmp owned by one fuzz process, rewritten with every input and removed at exit.
#ifndef LUMO_FUZZ_TEMP_FILE_H
#define LUMO_FUZZ_TEMP_FILE_H

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lumo_fuzz {

// Writes the bytes as the file's whole content; aborts when it cannot.
inline void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size)) {
    std::perror(path.c_str());
    std::abort();
  }
  std::fclose(file);
}

class TempFile {
 public:
  explicit TempFile(const char* name_template) : M_path(name_template) {
    const int fd = mkstemp(&M_path[0]);
    if (fd < 0) {
      std::perror("mkstemp");
      std::abort();
    }
    close(fd);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { std::remove(M_path.c_str()); }

  const std::string& path() const { return M_path; }

  // Replaces the file's content with the bytes.
  void write(const std::uint8_t* data, std::size_t size) const { writeFile(M_path, data, size); }

 private:
  std::string M_path;
};

}  // namespace lumo_fuzz

#endif
