// Writes the settings fuzzer's seed corpus into the folder given as argument.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Starts with the UTF-8 BOM and puts brk after every line, the last one included. A trailing ""
// therefore ends the file with an empty line.
std::string Lines(const std::vector<std::string>& lines, const char* brk = "\r\n") {
  std::string f = "\xEF\xBB\xBF";
  for (const auto& l : lines) (f += l) += brk;
  return f;
}

// Writes the list_EditNN entries for rows 01 to 30, then the data_EditNN entries, 60 in all. With
// gaps set, an empty line comes before each entry except the first.
std::string Entries(bool gaps) {
  std::string e;
  for (int page = 0; page < 2; ++page)
    for (int row = 1; row <= 30; ++row) {
      char b[32];
      std::snprintf(b, sizeof b, "%s_Edit%02d=..=", page ? "data" : "list", row);
      if (gaps && (page || row > 1)) e += "\r\n";
      e += b;
      e += "\r\n";
    }
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
    return 2;
  }
  // Split ends the file part at the first pair of zero bytes, and the slot texts follow.
  const std::string sep("\0\0", 2);
  const std::string keys = Lines({"[SETUP]", "style_name=Windows10 Dark", "Form1_Left=812", "Form1_Top=40",
                                  "image_kind_ItemIndex=1"});
  // The first byte of each seed is Split's flags byte. '\x01' alone means no file and no texts,
  // and '\x80' sets bit 7, which selects index -1 and the dark style.
  const std::vector<std::string> seeds = {
      std::string(1, '\x01'),
      std::string(1, '\0') + Lines({"[SETUP]", "style_name=Windows10", ""}) + sep + "hello",
      std::string(1, '\x12') + keys + Entries(false) + "\r\n" + sep + "hello" + std::string(32, '\0') +
          "Buy milk\r\nCall the bank",
      std::string(1, '\x24') + keys + "\r\n" + Entries(true) + sep + "a\r\nlist_Edit05=..=x\r\n\r\n[SETUP]\r\n;c",
      std::string(1, '\x80') +
          Lines({"; c", "x=1", "[setup]", " FORM1_LEFT = $10 ", "list_Edit02=..=two", "", "[SETUP]", "  k = v ",
                 std::string(45, 'k') + "=..=", "list_Edit01=..=one", "data_Edit30=..=", "", ""}, "\n") +
          sep + std::string("\x01\x00\xD8\x41\x00", 5) + std::string(1, '\0') + "\r\r\n x",
      std::string(1, '\x02') + "\xEF\xBB\xBF[SETUP]\r\nlist_Edit01=..=\xE6\x97\r\n" + sep + "t",
  };
  // Each seed is written to its own file, seed0, seed1 and so on, in the given folder.
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(i), std::ios::binary) << seeds[i];
  }
  return 0;
}
