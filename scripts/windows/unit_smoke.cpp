// GoogleTest program for the Windows build, run under Wine (and natively, with the same
// expectations): ICU casing and data, number formatting, threads, UTF-8 paths, JSON, and
// the version resource and icon linked into the executable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Works on the whole string rather than letter by letter, because the mapping depends on context
// and may change the length: "straße" has six letters, "STRASSE" seven.
std::string upper(const std::string& s, const icu::Locale& loc) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
  u.toUpper(loc);
  std::string out;
  return u.toUTF8String(out);
}

std::string lower(const std::string& s, const icu::Locale& loc) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
  u.toLower(loc);
  std::string out;
  return u.toUTF8String(out);
}

TEST(Icu, GreekCasing) {
  struct Case {
    const char* in;
    const char* locale;
    const char* up;
    const char* low;
  } cases[] = {
      // Greek upper case drops the accents; lower case ends a word with the final sigma.
      {"Ζαχαρίας", "el", "ΖΑΧΑΡΙΑΣ", "ζαχαρίας"},
      {"Ζαχαρίας", "", "ΖΑΧΑΡΊΑΣ", "ζαχαρίας"},
      {"ΟΔΟΣ ΑΘΗΝΑΣ", "el", "ΟΔΟΣ ΑΘΗΝΑΣ", "οδος αθηνας"},
      {"Άρτεμις Ήλιος", "el", "ΑΡΤΕΜΙΣ ΗΛΙΟΣ", "άρτεμις ήλιος"},
      {"straße", "", "STRASSE", "straße"},
  };
  for (const auto& c : cases) {
    // An empty name selects the root locale, which keeps accents in upper case: the "ί" of
    // "Ζαχαρίας" becomes "Ί" there, but a plain "Ι" under "el".
    icu::Locale loc = *c.locale ? icu::Locale(c.locale) : icu::Locale::getRoot();
    EXPECT_EQ(upper(c.in, loc), c.up) << c.in << " " << c.locale;
    EXPECT_EQ(lower(c.in, loc), c.low) << c.in << " " << c.locale;
  }
}

TEST(Icu, CStringCasing) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString src = icu::UnicodeString::fromUTF8("Ζαχαρίας");
  UChar buf[64];
  int32_t n = u_strToUpper(buf, 64, src.getBuffer(), src.length(), "el", &status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  std::string out;
  // The length comes from n, the count of UTF-16 units returned, so the result does not rely on a
  // terminator in buf.
  icu::UnicodeString(buf, n).toUTF8String(out);
  EXPECT_EQ(out, "ΖΑΧΑΡΙΑΣ");
  EXPECT_TRUE(u_isupper(0x0396));
  // U+03C2 is the final sigma, U+0396 above is capital zeta; both lookups depend on ICU's
  // character data.
  EXPECT_EQ(u_charType(0x03C2), U_LOWERCASE_LETTER);
}

// Each case formats inside a lambda called on the spot, so its buffer is gone before the
// comparison and only the string remains. The values sit at edges: -9007199254740993 is one past
// what a double holds exactly, 1 << 40 needs a 64-bit size_t, and 0.05 and 99.95 are stored
// slightly above their decimal value, so they round up to 0.1 and 100.0.
TEST(Format, Snprintf) {
  struct Case {
    std::string got;
    const char* want;
  } cases[] = {
      {[] { char b[64]; std::snprintf(b, sizeof b, "%.2f", 1234.5); return std::string(b); }(), "1234.50"},
      {[] { char b[64]; std::snprintf(b, sizeof b, "%.1f", 0.05); return std::string(b); }(), "0.1"},
      {[] { char b[64]; std::snprintf(b, sizeof b, "%lld", -9007199254740993LL); return std::string(b); }(),
       "-9007199254740993"},
      {[] { char b[64]; std::snprintf(b, sizeof b, "%zu", static_cast<size_t>(1) << 40); return std::string(b); }(),
       "1099511627776"},
      {[] { char b[64]; std::snprintf(b, sizeof b, "%02d:%02d:%02d", 1, 2, 3); return std::string(b); }(), "01:02:03"},
      {[] { char b[64]; std::snprintf(b, sizeof b, "%e", 12345.678); return std::string(b); }(), "1.234568e+04"},
      {[] { char b[64]; std::snprintf(b, sizeof b, "%g", 0.0001); return std::string(b); }(), "0.0001"},
      {[] { char b[64]; std::snprintf(b, sizeof b, "%5.1f%%", 99.95); return std::string(b); }(), "100.0%"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, ToChars) {
  char b[64];
  auto r = std::to_chars(b, b + sizeof b, 2.5, std::chars_format::fixed, 1);
  // to_chars writes no terminator; r.ptr marks the end of the text.
  EXPECT_EQ(std::string(b, r.ptr), "2.5");
  // Without a precision the shortest text that reads back to the same double is written, and 0.1 +
  // 0.2 is not the double nearest 0.3, hence the 17 digits.
  r = std::to_chars(b, b + sizeof b, 0.1 + 0.2);
  EXPECT_EQ(std::string(b, r.ptr), "0.30000000000000004");
  r = std::to_chars(b, b + sizeof b, -1234567890123LL);
  EXPECT_EQ(std::string(b, r.ptr), "-1234567890123");
  // Starts at 0 so that a parse that stores nothing fails the check below.
  double d = 0;
  std::string_view s = "1e-3";
  std::from_chars(s.data(), s.data() + s.size(), d);
  EXPECT_DOUBLE_EQ(d, 0.001);
}

TEST(Threads, WorkerHandsBackAResult) {
  std::mutex m;
  std::condition_variable cv;
  int result = 0;
  bool ready = false;
  std::thread worker([&] {
    int sum = 0;
    for (int i = 1; i <= 100; ++i) sum += i;
    std::lock_guard lock(m);
    result = sum;
    // Set under the same mutex as result, so a waiter that sees ready also sees the finished sum,
    // 100 * 101 / 2 = 5050.
    ready = true;
    cv.notify_one();
  });
  {
    std::unique_lock lock(m);
    // The predicate covers a worker that finishes before the wait begins, when the notification
    // would otherwise be lost, as well as spurious wake-ups.
    cv.wait(lock, [&] { return ready; });
  }
  worker.join();
  EXPECT_EQ(result, 5050);
  EXPECT_GE(std::thread::hardware_concurrency(), 1u);
}

TEST(Files, GreekFileName) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "orvanta-smoke";
  fs::create_directories(dir);
  // The u8 literal tells the path that the bytes are UTF-8; a plain narrow string would be read in
  // the active code page on Windows.
  fs::path file = dir / fs::path(u8"Ζαχαρίας.txt");
  {
    // The inner block closes the stream, so the two bytes are flushed before the size is read and
    // Windows can delete the file.
    std::ofstream out(file, std::ios::binary);
    out << "ok";
  }
  // Stops the test here when the file is missing, since file_size would throw.
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 2u);
  auto u8name = file.filename().u8string();
  // Copied through iterators because u8string returns a std::u8string from C++20 on, which does
  // not convert to std::string.
  EXPECT_EQ(std::string(u8name.begin(), u8name.end()), "Ζαχαρίας.txt");
  fs::remove_all(dir);
}

TEST(Json, SortedCompactDump) {
  // Keys go in as β then α and z then a; the library's default object is an ordered map, so the
  // dump comes out sorted, with the Greek left as UTF-8.
  nlohmann::json j = {{"β", 1}, {"α", {{"z", nullptr}, {"a", 2.5}}}};
  EXPECT_EQ(j.dump(), R"({"α":{"a":2.5,"z":null},"β":1})");
}

struct Clock {
  virtual ~Clock() = default;
  virtual int now() const = 0;
};
struct MockClock : Clock {
  MOCK_METHOD(int, now, (), (const, override));
};

TEST(Gmock, Expectations) {
  MockClock clock;
  // WillOnce also demands exactly one call; the count is checked when clock is destroyed.
  EXPECT_CALL(clock, now()).WillOnce(testing::Return(42));
  EXPECT_THAT(clock.now(), testing::Eq(42));
}

#ifdef _WIN32
// Reads one string from the version resource of the running executable. Failures return a
// bracketed text instead of throwing, so the comparison in the test shows which step failed.
std::wstring version_string(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(self, &ignored);
  if (!size) return L"(no version resource)";
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(self, 0, size, data.data())) return L"(unreadable)";
  // The language and code page block in this key must match the one in the resource, or the lookup
  // ends in "(missing)".
  std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
  wchar_t* value = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &len) || !value)
    return L"(missing)";
  // value points into data, so it is copied into the returned string before data is freed.
  return value;
}

// The first conversion only measures, the second writes. Passing the length explicitly keeps the
// terminator out of the count; "π" is one wide unit but two bytes here.
std::string utf8(const std::wstring& w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
  return out;
}

TEST(Resources, VersionAndIcon) {
  EXPECT_EQ(utf8(version_string(L"ProductVersion")), "1.3.19");
  EXPECT_EQ(utf8(version_string(L"ProductName")), "Orvanta");
  EXPECT_EQ(utf8(version_string(L"FileDescription")), "Orvanta — πίνακας επόπτη");
  EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */), nullptr);
  HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 64, 64, 0));
  EXPECT_NE(icon, nullptr) << "LoadImageW failed: " << GetLastError();
  // Loaded without LR_SHARED, so the icon belongs to this test and must be destroyed.
  if (icon) DestroyIcon(icon);
}
#endif

}  // namespace
