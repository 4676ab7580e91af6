// The log of the server's e-mail sendings as a report table.
#pragma once
#include "base/json_read.h"
#include "model/view_model.h"

// One row per entry in reply order: time, schedule, recipients, reports, outcome (green
// "✓ Στάλθηκε" for "ok", red "✕ Σφάλμα" otherwise) and the server's detail.
Table sendlog_table(const Json& items);
