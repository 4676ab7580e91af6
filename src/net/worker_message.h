// The one result each worker sends back to the interface thread.
#pragma once
#include <any>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/channel.h"
#include "net/downloaded_file.h"
#include "base/result.h"
#include "base/compact_json.h"
#include "base/json_read.h"

struct LoginOk {
  std::string display_name;
  Json meta;  // the "/meta" reply with the "/me" reply under "me"
};

struct LoginDone {
  Result<LoginOk> result;
};
// The requester keeps what the run was for (page, period text, body) under its generation.
struct ReportDone {
  Result<CompactJson> result;
  std::uint64_t generation = 0;
  std::any prepared;  // what the requester made of the reply on the worker; empty on failure
};
struct PdfDone {
  Result<DownloadedFile> result;
};
struct CallDetailDone {
  std::string call_id;
  Result<Json> result;
};
struct RecordingDone {
  std::string call_id;
  Result<DownloadedFile> result;
};
struct AdminLoaded {
  std::string name;
  Result<Json> result;
  std::uint64_t seq = 0;  // the requester's number for this read
};
// What an administration write is, carried back with its answer, so the requester never
// has to tell it from the path.
enum class AdminWriteKind : std::uint8_t { Save, Delete, SavedReport, Users, Settings, ScheduleSend, PhonebookTest };
struct AdminSaved {
  Result<Json> result;
  AdminWriteKind kind = AdminWriteKind::Save;
  std::string path;
  std::vector<std::string> reload;
  std::uint64_t seq = 0;  // the requester's number for this write; 0: none
};
struct LiveLoaded {
  Result<Json> result;
};
struct LiveActionDone {
  Result<Json> result;
};
struct MailDone {
  bool failed = false;
  std::string text;
};

// A workbook written: its path, and the writer's error if it failed. `for_mail`: the
// attachment of the mail being prepared, not a file the user chose.
struct ExcelDone {
  std::filesystem::path path;
  std::optional<std::string> error;
  bool for_mail = false;
};

using WorkerPayload = std::variant<LoginDone, ReportDone, PdfDone, CallDetailDone, RecordingDone, AdminLoaded,
                                   AdminSaved, LiveLoaded, LiveActionDone, MailDone, ExcelDone>;

struct WorkerMessage {
  std::uint64_t session = 0;  // the connection the job was started in
  WorkerPayload payload;
};

using ResultSender = Sender<WorkerMessage>;
using ResultReceiver = Receiver<WorkerMessage>;
