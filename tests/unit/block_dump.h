// A plain-text dump of a page's blocks for golden tests: one line per block, card,
// chart series, table header, row and totals row, so a whole page compares in one
// assertion and a difference points at the line that changed.
//
//   kpis
//     card "label" | "value" | "sub"
//   section "title" | "text"
//   note "text"
//   chart id "title" [horizontal] [single]
//     labels "a" "b"
//     answered 1 2
//     unanswered 3 4
//   table id "title" width=190 [sort=N asc|desc] [heat] [call_list]
//     headers "A" "B"
//     row <cell> | <cell>      (the rows shown: a row selection is followed)
//     totals <cell> | <cell>
//   group
//     table ...            (each table of the group, indented once more)
//
// A cell is "text" when it is a plain text cell (value 0, no link, no flags), else
// kind:"text"=value followed by " bad", " good" and " link=..." where they apply.
// Kinds: text, count, dur, pct, heat, time. Numbers are written with up to ten
// significant digits (0.8395061728, 1733152500, -1).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "model/view_model.h"

namespace block_dump {

inline std::string quoted(const std::string& s) { return "\"" + s + "\""; }

inline std::string number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

inline const char* kind_name(CellKind k) {
  switch (k) {
    case CellKind::Text: return "text";
    case CellKind::Count: return "count";
    case CellKind::Duration: return "dur";
    case CellKind::Percent: return "pct";
    case CellKind::Heat: return "heat";
    case CellKind::Timestamp: return "time";
  }
  return "?";
}

inline std::string cell(const Cell& c) {
  if (c.kind == CellKind::Text && c.value == 0.0 && !c.link && !c.bad && !c.good) return quoted(std::string(c.text));
  std::string out = std::string(kind_name(c.kind)) + ":" + quoted(std::string(c.text)) + "=" + number(c.value);
  if (c.bad) out += " bad";
  if (c.good) out += " good";
  if (c.link) out += " link=" + std::string(*c.link);
  return out;
}

inline std::string row(const Row& r) {
  std::string out;
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (i > 0) out += " | ";
    out += cell(r[i]);
  }
  return out;
}

inline std::string numbers(const std::vector<double>& v) {
  std::string out;
  for (double x : v) out += " " + number(x);
  return out;
}

inline void table(std::string& out, const Table& t, const std::string& indent) {
  out += indent + "table " + t.id + " " + quoted(t.title) + " width=" + number(t.first_col_width);
  if (t.sort) out += " sort=" + std::to_string(t.sort->column) + (t.sort->ascending ? " asc" : " desc");
  if (t.heat) out += " heat";
  if (t.call_list) out += " call_list";
  out += "\n" + indent + "  headers";
  for (const auto& h : t.headers) out += " " + quoted(h);
  out += "\n";
  // The rows as shown: through a search's selection when there is one.
  for_each_shown_row(t, [&](const Row& r) { out += indent + "  row " + row(r) + "\n"; });
  if (t.totals) out += indent + "  totals " + row(*t.totals) + "\n";
}

inline void chart(std::string& out, const Chart& c) {
  out += "chart " + c.id + " " + quoted(c.title);
  if (c.horizontal) out += " horizontal";
  if (c.single) out += " single";
  out += "\n  labels";
  for (const auto& l : c.labels) out += " " + quoted(l);
  out += "\n  answered" + numbers(c.answered) + "\n  unanswered" + numbers(c.unanswered) + "\n";
}

inline void block(std::string& out, const ViewBlock& b) {
  if (auto* s = std::get_if<SectionBlock>(&b)) {
    out += "section " + quoted(s->title) + " | " + quoted(s->text) + "\n";
  } else if (auto* k = std::get_if<KpisBlock>(&b)) {
    out += "kpis\n";
    for (const auto& card : k->cards)
      out += "  card " + quoted(card.label) + " | " + quoted(card.value) + " | " + quoted(card.sub) + "\n";
  } else if (auto* c = std::get_if<ChartBlock>(&b)) {
    chart(out, c->chart);
  } else if (auto* t = std::get_if<TableBlock>(&b)) {
    table(out, t->table, "");
  } else if (auto* n = std::get_if<NoteBlock>(&b)) {
    out += "note " + quoted(n->text) + "\n";
  } else if (auto* g = std::get_if<TableGroupBlock>(&b)) {
    out += "group\n";
    for (const auto& gt : g->tables) table(out, gt, "  ");
  }
}

}  // namespace block_dump

inline std::string dump_table(const Table& t) {
  std::string out;
  block_dump::table(out, t, "");
  return out;
}

inline std::string dump_chart(const Chart& c) {
  std::string out;
  block_dump::chart(out, c);
  return out;
}

inline std::string dump_blocks(const std::vector<ViewBlock>& blocks) {
  std::string out;
  for (const auto& b : blocks) block_dump::block(out, b);
  return out;
}
