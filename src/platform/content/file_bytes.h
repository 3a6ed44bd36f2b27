#pragma once
// The bytes of a file from outside (content, a script), read only when it is a regular file
// within a size: a link to an endless stream, a FIFO or a huge sparse file ends in one line
// before anything is read, never in a read that runs out of memory or waits forever.
#include <cstddef>
#include <istream>
#include <string>

namespace platform {

// False, with `problem` saying why ("a folder", "not a regular file", "larger than 16777216
// bytes"), when the file is not one regular file of at most `maxBytes`.
bool readFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   std::string& problem);
// A stream (standard input) read up to `maxBytes`; one that goes on past them is refused.
bool readStreamBytes(std::istream& in, std::size_t maxBytes, std::string& bytes,
                     std::string& problem);

}  // namespace platform
