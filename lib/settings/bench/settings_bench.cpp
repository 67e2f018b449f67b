// Save and load of a settings file whose 60 slots hold 4 KiB multi-line
// texts, beside the original way of 61 rewrites through a real file; and of a
// file with many sections added by hand, where finding a section by name must
// not cost a walk over all of them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vantrel/settings/ini_store.h"
#include "vantrel/settings/settings_file.h"
#include "vantrel/settings/slot_text.h"

using namespace vantrel::settings;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

std::u16string SlotText(std::size_t slot) {
  std::u16string t;
  for (std::size_t line = 0; t.size() < 4096; ++line) {
    if (line) t += u"\r\n";
    t += u"slot " + std::u16string(1, static_cast<char16_t>(u'A' + slot % 26)) + u" line ";
    t += static_cast<char16_t>(u'0' + line % 10);
    t += line % 3 ? u" copied text with some words, numbers 12345 and = signs" : u" 監聽剪貼 手動剪貼 監看截圖 ✓";
  }
  t.resize(4096);
  return t;
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The median of the runs: the machine may be shared, and the median keeps
// other work's bursts out of the figure.
template <class F>
double MicrosPerRun(int runs, F&& f) {
  f();  // warm up
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    f();
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The original save: the store's write and 60 entry writes, each reading and
// rewriting the file.
std::size_t SixtyOneRewrites(const fs::path& p, const SettingsValues& v) {
  std::size_t written = 0;
  auto write = [&](const std::string& bytes) {
    WriteFile(p, bytes);
    written += bytes.size();
  };
  {
    const std::string bytes = ReadFile(p);
    MemIniStore store{std::string_view(bytes)};
    store.WriteInteger(u"SETUP", u"Form1_Left", v.form1_left);
    store.WriteInteger(u"SETUP", u"Form1_Top", v.form1_top);
    store.WriteString(u"SETUP", u"style_name", v.style_name);
    store.WriteInteger(u"SETUP", u"image_kind_ItemIndex", v.image_kind_item_index);
    write(store.UpdateFile());
  }
  for (std::size_t i = 0; i < kSlotCount; ++i) write(WriteSlotTextFile(ReadFile(p), SlotKeys()[i], v.slot_texts[i]));
  return written;
}

// The original load: the store's read and write-back, then 60 reads of the file.
void SixtyOneReads(const fs::path& p) {
  {
    const std::string bytes = ReadFile(p);
    const MemIniStore store{std::string_view(bytes)};
    (void)store.ReadInteger(u"SETUP", u"Form1_Left", 0);
    WriteFile(p, store.UpdateFile());
  }
  for (std::size_t i = 0; i < kSlotCount; ++i) (void)ReadSlotTextFile(ReadFile(p), SlotKeys()[i]);
}

// Sections added by hand in front of "SETUP", each with one key, then the
// keys and the 60 entries.
std::string ManySectionsFile(std::size_t sections, const SettingsValues& values) {
  std::string f = "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < sections; ++i) f += "[Section" + std::to_string(i) + "]\r\nkey=value " + std::to_string(i) + "\r\n\r\n";
  const std::string setup = SaveSettings(std::nullopt, values).file_bytes;
  return f + setup.substr(3);
}

void ManySections() {
  SettingsValues values;
  values.form1_left = 812;
  values.style_name = u"Windows10";
  values.slot_texts[0] = u"hello";
  std::printf("\n%-34s %10s %10s %14s\n", "many sections", "load (ms)", "save (ms)", "file bytes");
  for (std::size_t n : {1000u, 10000u, 100000u}) {
    const std::string file = ManySectionsFile(n, values);
    const int runs = n >= 100000 ? 3 : 9;
    const double load_ms = MicrosPerRun(runs, [&] { (void)LoadSettings(file, 0); }) / 1000;
    const double save_ms = MicrosPerRun(runs, [&] { (void)SaveSettings(file, values); }) / 1000;
    char label[64];
    std::snprintf(label, sizeof label, "%zu sections", n);
    std::printf("%-34s %10.1f %10.1f %14zu\n", label, load_ms, save_ms, file.size());
  }
}

}  // namespace

int main() {
  SettingsValues values;
  values.form1_left = 812;
  values.form1_top = 40;
  values.style_name = u"Windows10 Dark";
  for (std::size_t i = 0; i < kSlotCount; ++i) values.slot_texts[i] = SlotText(i);

  // A file in its steady state: after a save and the next start's load.
  const std::string saved = SaveSettings(std::nullopt, values).file_bytes;
  const std::string file = LoadSettings(saved, 0).write_back;

  const fs::path dir = fs::temp_directory_path() / ("vantrel_settings_bench_" + std::to_string(Clock::now().time_since_epoch().count()));
  fs::create_directories(dir);
  const fs::path target = dir / "Vantrel.ini";

  const int runs = 200;
  std::string out;
  const double save_us = MicrosPerRun(runs, [&] { out = SaveSettings(file, values).file_bytes; });
  const double load_us = MicrosPerRun(runs, [&] { (void)LoadSettings(out, 0); });
  const double write_us = MicrosPerRun(runs, [&] { WriteFile(target, out); });
  const double save_write_us = MicrosPerRun(runs, [&] { WriteFile(target, SaveSettings(file, values).file_bytes); });

  std::size_t naive_written = 0;
  const double naive_save_us = MicrosPerRun(20, [&] {
    WriteFile(target, file);
    naive_written = SixtyOneRewrites(target, values);
  }) - write_us;
  const double naive_load_us = MicrosPerRun(20, [&] {
    WriteFile(target, out);
    SixtyOneReads(target);
  }) - write_us;
  WriteFile(target, file);
  SixtyOneRewrites(target, values);
  const bool same = ReadFile(target) == out;
  fs::remove_all(dir);

  std::printf("file: %zu bytes, 60 slots of 4096 UTF-16 units\n", out.size());
  std::printf("%-34s %10s %14s\n", "", "time (us)", "bytes written");
  std::printf("%-34s %10.1f %14zu\n", "save in memory", save_us, out.size());
  std::printf("%-34s %10.1f %14zu\n", "save in memory + one file write", save_write_us, out.size());
  std::printf("%-34s %10.1f %14zu\n", "single write of the final bytes", write_us, out.size());
  std::printf("%-34s %10.1f %14zu\n", "61 rewrites through the file", naive_save_us, naive_written);
  std::printf("%-34s %10.1f %14zu\n", "load in memory", load_us, LoadSettings(out, 0).write_back.size());
  std::printf("%-34s %10.1f %14zu\n", "load, 61 reads through the file", naive_load_us, out.size());
  std::printf("save + write / single write: %.2f; same bytes as the 61 rewrites: %s\n", save_write_us / write_us,
              same ? "yes" : "NO");
  ManySections();
  return same ? 0 : 1;
}
