// The login screen: one card with the company line, the title, the server, user and
// password fields, the connect button and, after a refusal, the certificate prompt.
#include <imgui.h>
#include <imgui_stdlib.h>

#include "app/session/login.h"
#include "gui/shell/shell_ui.h"
#include "model/format.h"
#include "gui/widgets/style.h"
#include "gui/widgets/widgets.h"
#include "gui/widgets/layout_ui.h"

namespace {
// The login column's widgets: a 1-pixel (185,185,185) border, (140,140,140) while hovered.
const ImU32 kHoverBorder = to_u32(palette::field_hovered_border);

// The rows point straight into the config and the session, so typing changes those strings in
// place and the connect button drawn later in the frame already sees the new text.
void login_form_fields(App& app, Actions& out) {
  struct FieldRow {
    const char* label;
    const char* id;
    std::string* value;
    const char* hint;
    bool masked;
  };
  FieldRow rows[] = {
      {"Διακομιστής", "##url", &app.config.url, "IP ή όνομα του PBX, π.χ. 192.168.1.10", false},
      {"Χρήστης", "##user", &app.config.username, nullptr, false},
      {"Κωδικός", "##password", &app.session.password, nullptr, true},
  };
  if (ImGui::BeginTable("login", 2, ImGuiTableFlags_None)) {
    ImGui::TableSetupColumn("l", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("f", ImGuiTableColumnFlags_WidthFixed, 250);
    for (auto& r : rows) {
      ImGui::TableNextRow(ImGuiTableRowFlags_None, ImGui::GetFrameHeight() + 4);
      ImGui::TableNextColumn();
      ImGui::AlignTextToFramePadding();
      label(r.label);
      ImGui::TableNextColumn();
      ImGui::SetNextItemWidth(250);
      ImGuiInputTextFlags flags = r.masked ? ImGuiInputTextFlags_Password : 0;
      if (r.hint)
        ImGui::InputTextWithHint(r.id, r.hint, r.value, flags);
      else
        ImGui::InputText(r.id, r.value, flags);
      // The password goes to the layout record as an empty string, so its text stays out of it.
      layout_item(r.masked ? "password" : "input", r.id, r.masked ? std::string() : *r.value);
      hover_border(kHoverBorder);
      // Enter ends the editing of a single-line field, so losing focus in the frame of the key
      // press means Enter was used; leaving by Tab or a click does not connect. The test reads the
      // last item, so no other widget may come between it and the field.
      if (r.masked && ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) &&
          !app.session.connecting)
        out.push_back(act::Connect{});
    }
    ImGui::EndTable();
  }
}

void login_connect_row(App& app, Actions& out) {
  bool enabled = login_button_enabled(app.session, app.config);
  ImGui::BeginDisabled(!enabled);
  bool clicked;
  {
    // The scope ends the bold font before the spinner is drawn.
    FontScope f(FontFamily::Bold, 15);
    clicked = button("Σύνδεση", ImVec2(120, 32));
  }
  hover_border(kHoverBorder);
  ImGui::EndDisabled();
  if (clicked && enabled) out.push_back(act::Connect{});
  if (app.session.connecting) {
    ImGui::SameLine();
    spinner();
  }
}

// Call only while pending_fingerprint holds a value, since it is dereferenced unchecked;
// login_screen tests it first.
void certificate_prompt(App& app, Actions& out) {
  std::string fingerprint = *app.session.pending_fingerprint;  // this frame's copy
  label_wrapped("Άγνωστο πιστοποιητικό ασφαλείας διακομιστή. Αποτύπωμα SHA-256:", &colors::error);
  {
    FontScope f(FontFamily::Mono, 11);
    label_wrapped(fingerprint);
  }
  label_wrapped(
      "Πρώτη σύνδεση σε αυτό το PBX: αποδεχτείτε μόνο αν το αποτύπωμα είναι ίδιο με αυτό που έδωσε ο διαχειριστής "
      "(το εμφανίζει το πρόγραμμα εγκατάστασης). Αν συνδεόσασταν ήδη, σημαίνει ότι άλλαξε το πιστοποιητικό – "
      "ρωτήστε τον διαχειριστή.");
  // The action carries the fingerprint shown above it, so what is accepted is what the user read.
  if (button("Αποδοχή και σύνδεση")) out.push_back(act::AcceptCertificate{fingerprint});
  hover_border(kHoverBorder);
  ImGui::SameLine();
  // With the value gone, login_screen draws the connect row again from the next frame.
  if (button("Άκυρο")) app.session.pending_fingerprint.reset();
  hover_border(kHoverBorder);
}

void login_screen(App& app, Actions& out) {
  if (!app.config.company.empty()) bold_text(app.config.company, 13, &colors::subtitle);
  bold_text("Ορβάντα", 24);
  // The item spacing already added under the title counts towards the 14: with a spacing of 4 the
  // filler is 10 high.
  ImGui::Dummy(ImVec2(0, 14 - ImGui::GetStyle().ItemSpacing.y));

  ImGui::PushStyleColor(ImGuiCol_FrameBg, to_vec4(palette::field_fill));
  ImGui::PushStyleColor(ImGuiCol_Border, to_vec4(palette::field_border));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(5, 5));
  login_form_fields(app, out);
  // Pops only the cell padding, pushed last; the border size and the two colours stay on for the
  // row or prompt below.
  ImGui::PopStyleVar();
  ImGui::Dummy(ImVec2(0, 10 - ImGui::GetStyle().ItemSpacing.y));
  if (!app.session.pending_fingerprint)
    login_connect_row(app, out);
  else
    certificate_prompt(app, out);
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(2);

  // Trimmed first, so a field holding only blanks counts as empty.
  if (trim_unicode(app.config.url).empty() || trim_unicode(app.config.username).empty())
    label_wrapped("Συμπληρώστε διακομιστή και χρήστη.", &colors::secondary);
  if (!app.session.login_message.empty()) label_wrapped(app.session.login_message, &colors::error);
}

}  // namespace

void login_layout_ui(App& app, Actions& out) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->WorkPos);
  ImGui::SetNextWindowSize(vp->WorkSize);
  ImGuiWindowFlags root = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                          ImGuiWindowFlags_NoBringToFrontOnFocus;
  ImGui::Begin("##login_root", nullptr, root);
  float card_w = 380 + 2 * 24;
  // The cursor goes to the content's corner, 24 inside the card. In a window 1280 wide, the
  // 428-wide card starts at 426 and its content at 450.
  ImGui::SetCursorPos(ImVec2((vp->WorkSize.x - card_w) * 0.5f + 24, vp->WorkSize.y * 0.15f + 24));
  // The card: white, a 1-pixel #DCDCDC border, corner radius 8, 24 inside.
  {
    Card card(24, 8, to_u32(palette::white), to_u32(palette::login_card_stroke));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 380);
    login_screen(app, out);
    // An empty item of full width keeps the content at least 380 wide when the texts and fields
    // are narrower.
    ImGui::Dummy(ImVec2(380, 0));
    ImGui::PopTextWrapPos();
  }
  ImGui::End();
}
