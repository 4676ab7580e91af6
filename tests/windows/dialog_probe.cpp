// What the Wine flow cannot see from outside the program: the dialog boxes open on this
// desktop, as Windows knows them. One JSON line each:
//   {"title":..,"rect":[l,t,r,b],"owner":{"title":..,"class":..,"rect":[..]}|null,
//    "edits":[{"text":..,"rect":[..]}, ...]}
// Rectangles are in screen coordinates; texts are UTF-8. Usage: dialog_probe.exe
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& w) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

std::string quoted(const std::wstring& w) {
  std::string out = "\"";
  for (unsigned char c : utf8(w)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string rect_of(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  char buf[64];
  std::snprintf(buf, sizeof buf, "[%ld,%ld,%ld,%ld]", r.left, r.top, r.right, r.bottom);
  return buf;
}

std::wstring class_of(HWND h) {
  wchar_t buf[256] = {};
  GetClassNameW(h, buf, 256);
  return buf;
}

// A window of another process answers WM_GETTEXT through the system; one that hangs is
// given a second.
std::wstring text_of(HWND h) {
  std::vector<wchar_t> buf(32768, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(h, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()), SMTO_ABORTIFHUNG, 1000,
                           &got))
    return {};
  return std::wstring(buf.data(), got);
}

BOOL CALLBACK add_edit(HWND h, LPARAM out) {
  if (class_of(h) == L"Edit" && IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(out)->push_back(h);
  return TRUE;
}

BOOL CALLBACK print_dialog(HWND h, LPARAM) {
  if (!IsWindowVisible(h) || class_of(h) != L"#32770") return TRUE;
  std::string line = "{\"title\":" + quoted(text_of(h)) + ",\"rect\":" + rect_of(h) + ",\"owner\":";
  HWND owner = GetWindow(h, GW_OWNER);
  if (owner)
    line += "{\"title\":" + quoted(text_of(owner)) + ",\"class\":" + quoted(class_of(owner)) + ",\"rect\":" +
            rect_of(owner) + "}";
  else
    line += "null";
  std::vector<HWND> edits;
  EnumChildWindows(h, add_edit, reinterpret_cast<LPARAM>(&edits));
  line += ",\"edits\":[";
  for (std::size_t i = 0; i < edits.size(); ++i) {
    if (i) line += ",";
    line += "{\"text\":" + quoted(text_of(edits[i])) + ",\"rect\":" + rect_of(edits[i]) + "}";
  }
  line += "]}\n";
  std::fputs(line.c_str(), stdout);
  return TRUE;
}

}  // namespace

int main() {
  EnumWindows(print_dialog, 0);
  std::fflush(stdout);
  return 0;
}
