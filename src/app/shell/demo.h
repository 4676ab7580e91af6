// The demo mode: a folder of JSON files stands in for the server, environment
// variables pick the page and the open windows, and a screenshot can end the run.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "app/app.h"

// The page of ORVANTA_PAGE (and ORVANTA_RGPAGE for the ring-group summary).
Page demo_page(std::optional<std::string_view> page, std::optional<std::string_view> rg_page);

// "{folder}/{name}.json" parsed; null when missing or not valid JSON.
Json load_demo_json(std::string_view folder, std::string_view name);
// A report reply of the demo folder in the form report pages keep; null when missing.
CompactJson load_demo_reply(std::string_view folder, std::string_view name);

// A decimal unsigned integer with an optional leading "+", no blanks, no overflow.
std::optional<std::uint64_t> parse_demo_uint(std::string_view s);
// A decimal number; 0 when it is not one.
float parse_demo_float(std::string_view s);

// Loads the page's reply from the folder on a worker, as a report run that the reply
// answers.
void start_demo_report(App& app, const std::string& folder);

// Applies the demo mode to a freshly built record.
void setup_demo(App& app, const std::string& folder);

// The demo step of a frame: counts frames once nothing loads and asks for the screenshot
// at the 13th.
void demo_frame_step(App& app);
