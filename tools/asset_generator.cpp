// Placeholder until the generator is built: writes an empty embedded list.
#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::filesystem::create_directories(argv[1]);
  std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path());
  std::ofstream out(argv[2]);
  out << "#include \"assets/embedded_assets.h\"\n"
         "std::span<const EmbeddedFile> EmbeddedAssets() { return {}; }\n";
  return 0;
}
