// The one way the program asks for a file, with the test hook in front of the system.
#include <mutex>

#include "platform/platform.h"

namespace platform {
namespace {
struct Hook {
  std::mutex lock;
  FileDialogHook fn;
};
Hook& hook() {
  static Hook h;
  return h;
}
}  // namespace

std::optional<std::filesystem::path> ask_for_file(const FileDialog& dialog) {
  FileDialogHook fn;
  {
    std::lock_guard guard(hook().lock);
    fn = hook().fn;
  }
  return fn ? fn(dialog) : native_file_dialog(dialog);
}

void set_file_dialog_for_tests(FileDialogHook fn) {
  std::lock_guard guard(hook().lock);
  hook().fn = std::move(fn);
}

}  // namespace platform
