/*
 * Turns the "daily" and "hourly" arrays of a reply into charts and a day table. The daily builders
 * pass on the whole array, quiet days included, while the hourly ones first cut it to its busy
 * span and return nothing when there is none. Labels and both bar series are collected from the
 * same rows, which keeps the three lists in step by index.
 */
#include "model/day_hour_blocks.h"

#include "model/collectors.h"
#include "model/kpi_tables.h"

namespace {
Chart bar_chart(std::string id, std::string title, std::vector<std::string> labels, std::vector<double> answered,
                std::vector<double> unanswered) {
  Chart c;
  c.id = std::move(id);
  c.title = std::move(title);
  c.labels = std::move(labels);
  c.answered = std::move(answered);
  c.unanswered = std::move(unanswered);
  return c;
}
}  // namespace

Chart build_daily_chart(JsonRef reply) {
  JsonRef rows = list(reply, "daily");
  return bar_chart("daily", "Κίνηση ανά ημέρα", collect_day_labels(rows), series_answered(rows),
                   series_unanswered(rows));
}

Table build_daily_table(JsonRef reply) {
  return comparison_table("daily_t", "Ανά ημέρα", "Ημέρα", collect_dated_rows(list(reply, "daily")),
                          member(reply, "kpis"));
}

std::optional<Chart> build_hourly_chart(JsonRef reply) {
  auto rows = busy_rows(list(reply, "hourly"), has_calls);
  if (!rows) return std::nullopt;
  return bar_chart("hourly", "Κίνηση ανά ώρα", collect_hour_labels(*rows), series_answered(*rows),
                   series_unanswered(*rows));
}

std::optional<Chart> outgoing_hourly_chart(JsonRef reply) {
  // Trimmed by outgoing calls alone, so this chart can start and end at other hours than the
  // incoming one.
  auto rows = busy_rows(list(reply, "hourly"), has_outgoing);
  if (!rows) return std::nullopt;
  return bar_chart("out_hourly", "Εξερχόμενες ανά ώρα", collect_hour_labels(*rows), series_outgoing_answered(*rows),
                   series_outgoing_unanswered(*rows));
}
