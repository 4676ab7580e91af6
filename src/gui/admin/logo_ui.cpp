// The logo chooser's buttons and the preview of the stored logo: the decoded image is kept
// as one texture until the logo text changes, and a logo that failed stays failed.
#include <imgui.h>

#ifdef _WIN32
#include <windows.h>  // the system's GL header needs its declarations first
#endif
#include <GL/gl.h>

#include <cstdint>
#include <string>

#include "app/admin/logo.h"
#include "gui/admin/form_parts_ui.h"
#include "gui/admin/settings_parts_ui.h"
#include "gui/widgets/layout_ui.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"

namespace {
struct LogoTexture {
  bool ok = false;
  GLuint texture = 0;
  int width = 0;
  int height = 0;
};

struct LogoCache {
  bool filled = false;
  std::uint64_t key = 0;
  LogoTexture result;
};

// A texture the driver refuses (a side above its largest, no memory) is a logo that cannot
// be shown, like one that does not decode.
LogoTexture upload(const RgbaImage& image) {
  LogoTexture t;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (image.width > largest || image.height > largest) return t;
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }  // earlier errors, so that the check below reads the upload's own
  glGenTextures(1, &t.texture);
  if (t.texture == 0) return t;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  bool refused = glGetError() != GL_NO_ERROR;
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  if (refused) {
    glDeleteTextures(1, &t.texture);
    t.texture = 0;
    return t;
  }
  t.ok = true;
  t.width = image.width;
  t.height = image.height;
  return t;
}

const LogoTexture& load_logo_texture(std::string_view logo) {
  static LogoCache cache;
  std::uint64_t key = logo_text_hash(logo);
  if (cache.filled && cache.key == key) return cache.result;
  if (cache.result.texture) glDeleteTextures(1, &cache.result.texture);
  cache.result = {};
  if (auto image = decode_logo_data_url(logo)) cache.result = upload(*image);
  cache.filled = true;
  cache.key = key;
  return cache.result;
}
}  // namespace

void logo_picker(Json& record, bool& pick) {
  if (button("Επιλογή εικόνας…")) pick = true;
  const Json& logo = member(record, "logo");
  if (logo.is_null() || (logo.is_string() && logo.get_ref<const std::string&>().empty())) return;
  ImGui::SameLine();
  if (button("Αφαίρεση")) record["logo"] = "";
}

void logo_preview_ui(std::string_view logo) {
  const LogoTexture& t = load_logo_texture(logo);
  if (!t.ok) {
    label_colored("Το λογότυπο δεν μπορεί να εμφανιστεί", colors::error);
    layout_item("label", "logo_preview", "Το λογότυπο δεν μπορεί να εμφανιστεί");
    return;
  }
  float s = logo_preview_scale(t.width, t.height);
  ImVec2 image(static_cast<float>(t.width) * s, static_cast<float>(t.height) * s);
  ImVec2 p = ImGui::GetCursorScreenPos();
  ImVec2 frame(image.x + 12, image.y + 12);
  ImGui::Dummy(frame);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRect(p, ImVec2(p.x + frame.x, p.y + frame.y), to_u32(palette::secondary), 0.0f, 0, 1.0f);
  auto id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(t.texture));
  dl->AddImage(id, ImVec2(p.x + 6, p.y + 6), ImVec2(p.x + 6 + image.x, p.y + 6 + image.y));
  std::string size = logo_size_label(t.width, t.height, logo.size());
  small_note(size, colors::subtitle);
  layout_item("label", "logo_preview", size);
}
