// One ImGui context with the program's fonts and style, shared by a suite of drawing tests.
#pragma once

#include <imgui.h>

#include "gui/widgets/fonts.h"
#include "gui/widgets/layout_ui.h"
#include "gui/widgets/style.h"

struct UiContext {
  ImFontAtlas* atlas = nullptr;
  ImGuiContext* ctx = nullptr;
  bool records_layout = false;

  // False when the fonts cannot be installed. With record_layout, every frame also fills the
  // layout record the tests read.
  bool open(ImVec2 display, bool record_layout) {
    atlas = new ImFontAtlas();
    if (!install_fonts(atlas)) return false;
    ctx = ImGui::CreateContext(atlas);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = display;
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    atlas->GetTexDataAsRGBA32(&px, &w, &h);
    apply_app_style();
    records_layout = record_layout;
    if (records_layout) layout_record_for_tests(true);
    return true;
  }
  void close() {
    if (records_layout) layout_record_for_tests(false);
    if (ctx) ImGui::DestroyContext(ctx);
    delete atlas;
    ctx = nullptr;
    atlas = nullptr;
  }
};
