#include "platform/content/file_bytes.h"

#include <filesystem>
#include <fstream>

namespace platform {
namespace fs = std::filesystem;

namespace {
std::string tooLarge(std::size_t maxBytes) {
  return "larger than " + std::to_string(maxBytes) + " bytes";
}
}  // namespace

bool readStreamBytes(std::istream& in, std::size_t maxBytes, std::string& bytes,
                     std::string& problem) {
  bytes.clear();
  constexpr std::size_t kChunk = 64u << 10;
  std::string chunk(kChunk, '\0');
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(kChunk));
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxBytes) {
      problem = tooLarge(maxBytes);
      return false;
    }
  }
  if (in.bad()) {
    problem = "a read error";
    return false;
  }
  return true;
}

bool readFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   std::string& problem) {
  // Asked before opening: opening a FIFO waits for a writer, and a folder reads as empty.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) {
    problem = ec.message();
    return false;
  }
  if (fs::is_directory(status)) {
    problem = "a folder";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    problem = "not a regular file";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > maxBytes) {
    problem = tooLarge(maxBytes);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "it does not open";
    return false;
  }
  // Room for the whole file at once: grown chunk by chunk, a level's text was copied a dozen times.
  if (!ec) bytes.reserve(static_cast<std::size_t>(size) + 1);
  // Bounded still: the file may grow while it is read.
  return readStreamBytes(in, maxBytes, bytes, problem);
}

}  // namespace platform
