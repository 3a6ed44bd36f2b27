// fizzrun-author: authoring commands that read and write the content folder.
#include <iostream>
#include <string_view>

namespace {

const char* kUsage =
    "usage: fizzrun-author COMMAND [options]\n"
    "\n"
    "Authoring commands for the content folder. Commands arrive with the level tools;\n"
    "this build has none yet.\n"
    "\n"
    "  --help    show this text\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
    std::cout << kUsage;
    return argc < 2 ? 2 : 0;
  }
  std::cerr << "fizzrun-author: unknown command \"" << argv[1] << "\"\n" << kUsage;
  return 2;
}
