// The call window's state machine: opening from links, the two requests, results applied
// only for the open call, the error line, the window's requests, saving and playback
// (SDL's silent drivers). Workers are refused a thread and their channel is the test's own,
// so every request shows up at once as a message there; results are sent by the tests.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "app/actions.h"
#include "app/call_detail/call_window.h"
#include "app/call_detail/recording.h"
#include "app/call_detail/recording_row.h"
#include "app/dispatch.h"
#include "app/wallboard/chime_rule.h"
#include "audio_threads.h"
#include "net/api_client.h"
#include "platform/platform.h"
#include "test_app.h"
#include "test_env.h"
#include "wav_bytes.h"

namespace {

using namespace wav_bytes;

struct Request {
  std::string kind;  // "call" or "recording"
  std::string id;
  bool operator==(const Request&) const = default;
};

class CallWindow : public ::testing::Test {
 protected:
  TestApp t;
  ResultSender results;       // the application's own channel, for the results tests send
  ResultReceiver started;     // what the workers would have sent: the requests made
  void SetUp() override {
    t->session.api = new_api_client("https://127.0.0.1:1/orvanta-api", {});
    auto [tx, rx] = make_channel<WorkerMessage>();
    results = t->result_sender;
    t->result_sender = std::move(tx);
    started = std::move(rx);
    refuse_worker_threads_for_tests(true);
    ASSERT_TRUE(finish_audio(30));
    test_env::set("SDL_AUDIODRIVER", "dummy");
  }
  void TearDown() override {
    refuse_worker_threads_for_tests(false);
    platform::set_file_dialog_for_tests({});
    t->call.recording_player.reset();
    t->wallboard.chime_player.reset();
    EXPECT_TRUE(finish_audio(30));
    test_env::set("SDL_AUDIODRIVER", "dummy");
    test_env::unset("SDL_DISKAUDIOFILE");
  }
  // The requests started since the last look (their refusals, not applied).
  std::vector<Request> requests() {
    std::vector<Request> out;
    while (auto m = started.try_recv()) {
      if (auto* c = std::get_if<CallDetailDone>(&m->payload)) out.push_back({"call", c->call_id});
      if (auto* r = std::get_if<RecordingDone>(&m->payload)) out.push_back({"recording", r->call_id});
    }
    return out;
  }
  void open(const std::string& link) {
    Action a = CallAction{act::OpenCallLink{link}};
    apply_action(*t, a);
  }
  void window(act::CallWindowRequests r) {
    Action a = CallAction{r};
    apply_action(*t, a);
  }
  void deliver(WorkerPayload p) {
    results.send(WorkerMessage{t->session.session, std::move(p)});
    poll_worker_results(*t);
  }
  CallDetailState& call() { return *t->call.open_call; }
};

Json reply(bool available) {
  return Json{{"legs", Json::array({Json{{"dst", "101"}}})},
              {"events", Json::array()},
              {"recording", Json{{"available", available}, {"size", 16044}}}};
}

DownloadedFile wav_file(double seconds, std::string name = "17.2.wav") {
  return DownloadedFile{sine_wav(seconds, 8000, 1), std::move(name)};
}

template <class F>
bool within_a_minute(F ready) {
  auto until = Clock::now() + std::chrono::seconds(60);
  while (!ready()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

TEST_F(CallWindow, OpenFromACallLink) {
  open("1710407642.57");
  ASSERT_TRUE(t->call.open_call);
  EXPECT_EQ(call().id, "1710407642.57");
  EXPECT_EQ(call().error, "");
  EXPECT_FALSE(call().recording || call().tables || call().reply || call().recording_loading);
  EXPECT_FALSE(call().play_after_load || call().recording_only);
  EXPECT_TRUE(waiting_for_reply(call()));
  EXPECT_EQ(requests(), (std::vector<Request>{{"call", "1710407642.57"}}));

  deliver(CallDetailDone{"1710407642.57", reply(true)});
  ASSERT_TRUE(call().reply);
  ASSERT_TRUE(call().tables);
  EXPECT_EQ(call().tables->first.rows.size(), 1u);
  EXPECT_FALSE(waiting_for_reply(call()));
  EXPECT_TRUE(requests().empty()) << "a call link plays nothing by itself";

  window({.play = true});
  EXPECT_TRUE(call().recording_loading);
  EXPECT_EQ(requests(), (std::vector<Request>{{"recording", "1710407642.57"}}));
}

TEST_F(CallWindow, OpenFromARecordingLink) {
  open("rec:17.2");
  EXPECT_EQ(call().id, "17.2");
  EXPECT_TRUE(call().play_after_load && call().recording_only);
  EXPECT_EQ(call_window_form(call().recording_only).title, std::string("Ηχογράφηση"));
  EXPECT_EQ(requests(), (std::vector<Request>{{"call", "17.2"}}));
  deliver(CallDetailDone{"17.2", reply(true)});
  EXPECT_FALSE(call().play_after_load);
  EXPECT_TRUE(call().recording_loading);
  EXPECT_EQ(requests(), (std::vector<Request>{{"recording", "17.2"}}));

  // "rec" alone is an ordinary id; a recording that is not there is never downloaded.
  open("rec");
  EXPECT_FALSE(call().recording_only);
  open("rec:17.3");
  requests();
  for (const char* r : {R"({"recording":{"available":false}})", R"({"recording":{"available":"yes"}})", "{}"}) {
    deliver(CallDetailDone{"17.3", Json::parse(r)});
    EXPECT_TRUE(call().play_after_load) << r;
    EXPECT_FALSE(call().recording_loading) << r;
  }
  EXPECT_TRUE(requests().empty());
  // The details button still opens the full window.
  window({.show_details = true});
  EXPECT_FALSE(call().recording_only);
  EXPECT_EQ(call_window_form(call().recording_only).title, std::string("Λεπτομέρειες κλήσης"));
}

TEST_F(CallWindow, LateResultsForAnotherCallAreDropped) {
  open("17.1");
  open("17.2");  // the window switches at once
  EXPECT_EQ(call().id, "17.2");
  deliver(CallDetailDone{"17.1", reply(true)});
  EXPECT_FALSE(call().reply);
  deliver(CallDetailDone{"17.1", err(ApiErrorKind::ServerError, "HTTP 500")});
  EXPECT_EQ(call().error, "");
  deliver(RecordingDone{"17.1", wav_file(0.2)});
  EXPECT_FALSE(call().recording);
  EXPECT_FALSE(t->call.recording_player);
  deliver(CallDetailDone{"17.2 ", reply(true)});  // ids compare byte for byte
  EXPECT_FALSE(call().reply);

  // Closed while the download runs: the result finds no window and makes no player.
  deliver(CallDetailDone{"17.2", reply(true)});
  window({.play = true});
  window({.closed = true});
  EXPECT_FALSE(t->call.open_call);
  deliver(RecordingDone{"17.2", wav_file(0.2)});
  EXPECT_FALSE(t->call.open_call);
  EXPECT_FALSE(t->call.recording_player);
}

TEST_F(CallWindow, AnErrorStaysWhileTheWindowIsOpen) {
  open("17.2");
  requests();
  deliver(CallDetailDone{"17.2", err(ApiErrorKind::Unauthorized, "Η συνεδρία έληξε")});
  EXPECT_EQ(call().error, "Η συνεδρία έληξε");
  EXPECT_FALSE(waiting_for_reply(call())) << "the spinner stops";
  EXPECT_FALSE(call().reply);

  deliver(CallDetailDone{"17.2", err(ApiErrorKind::NetworkError, "timeout")});
  EXPECT_EQ(call().error, "Σφάλμα δικτύου: timeout");
  deliver(CallDetailDone{"17.2", reply(true)});
  EXPECT_EQ(call().error, "Σφάλμα δικτύου: timeout") << "replaced, never cleared";
  ASSERT_TRUE(call().reply);
  window({.play = true});
  deliver(RecordingDone{"17.2", err(ApiErrorKind::ServerError, "Δεν βρέθηκε")});
  EXPECT_FALSE(call().recording_loading);
  EXPECT_EQ(call().error, "Δεν βρέθηκε");
  open("17.3");
  EXPECT_EQ(call().error, "") << "a new window starts clean";
}

TEST_F(CallWindow, AnUnauthorisedCallDetailDoesNotEndTheSession) {
  t->session.logged_in = true;
  open("17.2");
  deliver(CallDetailDone{"17.2", err(ApiErrorKind::Unauthorized, "όχι")});
  EXPECT_TRUE(t->session.logged_in);
}

TEST_F(CallWindow, AnEmptyIdAsksNothing) {
  open("rec:");
  ASSERT_TRUE(t->call.open_call);
  EXPECT_EQ(call().id, "");
  EXPECT_TRUE(call().recording_only);
  EXPECT_EQ(call().error, kNoCallIdText);
  EXPECT_FALSE(waiting_for_reply(call()));
  open("");
  EXPECT_EQ(call().error, kNoCallIdText);
  window({.play = true});
  EXPECT_FALSE(call().recording_loading);
  EXPECT_TRUE(requests().empty());
}

TEST_F(CallWindow, WithoutAClientNothingHappens) {
  t->session.api.reset();
  open("17.2");
  EXPECT_FALSE(t->call.open_call);
  open_call_with_reply(t->call, "17.2", reply(true));  // the demo's window
  window({.play = true});
  EXPECT_FALSE(call().recording_loading);
  EXPECT_TRUE(requests().empty());
}

TEST_F(CallWindow, ADownloadPlaysAndIsKeptOnce) {
  open("rec:17.2");
  deliver(CallDetailDone{"17.2", reply(true)});
  requests();
  deliver(RecordingDone{"17.2", wav_file(5.0)});
  EXPECT_FALSE(call().recording_loading);
  EXPECT_EQ(call().error, "");
  ASSERT_TRUE(call().recording);
  EXPECT_EQ(call().recording->name, "17.2.wav");
  ASSERT_TRUE(t->call.recording_player);
  EXPECT_EQ(t->call.recording_player->label(), "17.2");
  EXPECT_EQ(call().recording->bytes.use_count(), 2) << "the player shares the kept bytes";
  EXPECT_DOUBLE_EQ(*t->call.recording_player->total_duration(), 5.0);

  // The row follows the player: pause, resume and seek act on it at once.
  auto row = [&] { return recording_row(*call().reply, false, read_player(t->call.recording_player, call().id)); };
  EXPECT_EQ(row().kind, RecordingRowKind::Controls);
  EXPECT_EQ(row().pause_label, "⏸ Παύση");
  t->call.recording_player->set_paused(row().pause_sets);
  EXPECT_EQ(row().pause_label, "▶ Συνέχεια");
  t->call.recording_player->set_paused(row().pause_sets);
  EXPECT_EQ(row().pause_label, "⏸ Παύση");
  ASSERT_TRUE(slider_seeks({.released_after_change = true}));
  ASSERT_TRUE(t->call.recording_player->try_seek(4.0));
  EXPECT_EQ(row().position_text, "0:04 / 0:05");

  // Stop drops the player; play downloads again.
  window({.stop = true});
  EXPECT_FALSE(t->call.recording_player);
  ASSERT_TRUE(finish_audio(30));  // the dummy driver opens one device at a time
  EXPECT_TRUE(call().recording) << "kept for saving";
  EXPECT_EQ(row().kind, RecordingRowKind::Playable);
  window({.play = true});
  EXPECT_EQ(requests(), (std::vector<Request>{{"recording", "17.2"}}));
  deliver(RecordingDone{"17.2", wav_file(0.3)});
  ASSERT_TRUE(t->call.recording_player);
  EXPECT_EQ(call().recording->bytes.use_count(), 2);
}

TEST_F(CallWindow, ASecondDownloadRestartsPlayback) {
  // The disk driver takes several devices at once, as real outputs do.
  ASSERT_TRUE(finish_audio(30));
  test_env::set("SDL_AUDIODRIVER", "disk");
  #ifdef _WIN32
  test_env::set("SDL_DISKAUDIOFILE", "NUL");
#else
  test_env::set("SDL_DISKAUDIOFILE", "/dev/null");
#endif
  open("rec:17.2");
  deliver(CallDetailDone{"17.2", reply(true)});
  deliver(RecordingDone{"17.2", wav_file(5.0, "a.wav")});
  ASSERT_TRUE(t->call.recording_player) << call().error;
  auto first = call().recording->bytes;
  deliver(RecordingDone{"17.2", wav_file(0.4, "b.wav")});
  ASSERT_TRUE(t->call.recording_player) << call().error;
  EXPECT_EQ(call().recording->name, "b.wav");
  ASSERT_TRUE(finish_audio(30));  // the dropped player's device closes in the background
  EXPECT_EQ(first.use_count(), 1) << "the first player was dropped";
  EXPECT_DOUBLE_EQ(*t->call.recording_player->total_duration(), 0.4);
  first.reset();
  // Played to its end: "τέλος", the controls stay.
  auto until = Clock::now() + std::chrono::seconds(60);
  while (!t->call.recording_player->is_empty() && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  RecordingRow row = recording_row(*call().reply, false, read_player(t->call.recording_player, call().id));
  EXPECT_TRUE(row.ended);
  EXPECT_EQ(row.kind, RecordingRowKind::Controls);
  EXPECT_EQ(row.pause_label, "⏸ Παύση");
}

TEST_F(CallWindow, APlaybackThatCannotStart) {
  open("rec:17.2");
  deliver(CallDetailDone{"17.2", reply(true)});
  deliver(RecordingDone{"17.2", DownloadedFile{{0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0}, "17.2.mp3"}});
  EXPECT_EQ(call().error, "Αναπαραγωγή: The format of the data has not been recognized.");
  EXPECT_TRUE(call().recording);
  EXPECT_FALSE(t->call.recording_player);
  EXPECT_EQ(recording_row(*call().reply, false, read_player(t->call.recording_player, call().id)).kind,
            RecordingRowKind::Playable);

  test_env::set("SDL_AUDIODRIVER", "no_such_driver");
  ASSERT_TRUE(finish_audio(30));
  deliver(RecordingDone{"17.2", wav_file(0.2)});
  EXPECT_EQ(call().error, "Αναπαραγωγή: Could not find any output device");
}

TEST_F(CallWindow, APlayerOfAnotherCallShowsNoControls) {
  open("rec:17.2");
  deliver(CallDetailDone{"17.2", reply(true)});
  deliver(RecordingDone{"17.2", wav_file(2.0)});
  ASSERT_TRUE(t->call.recording_player);
  EXPECT_TRUE(read_player(t->call.recording_player, "17.2"));
  EXPECT_FALSE(read_player(t->call.recording_player, "17.20"));
  EXPECT_FALSE(read_player(std::nullopt, "17.2"));
  open("17.3");
  EXPECT_FALSE(t->call.recording_player) << "opening another call stops the sound";
}

TEST_F(CallWindow, SavingTheRecording) {
  auto out = t.dir / "saved.wav";
  std::vector<platform::FileDialog> asked;
  std::optional<std::filesystem::path> answer = out;
  platform::set_file_dialog_for_tests([&](const platform::FileDialog& d) {
    asked.push_back(d);
    return answer;
  });
  open("rec:../17/2");
  window({.save = true});
  EXPECT_TRUE(asked.empty()) << "nothing downloaded yet";
  deliver(CallDetailDone{"../17/2", reply(true)});
  DownloadedFile file = wav_file(0.2, "report.pdf");  // a download that named no file
  const auto bytes = file.bytes;
  deliver(RecordingDone{"../17/2", std::move(file)});

  window({.save = true});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_EQ(asked[0].suggested_name, "2.wav");
  ASSERT_EQ(asked[0].filters.size(), 1u);
  EXPECT_EQ(asked[0].filters[0].name, "Ήχος");
  EXPECT_EQ(asked[0].filters[0].extensions, (std::vector<std::string>{"wav", "mp3"}));
  EXPECT_EQ(read_file_bytes(out), bytes);
  EXPECT_EQ(t->status_line, "Αποθηκεύτηκε " + platform::utf8_of_path(out));

  // Cancelled: nothing; a path that cannot be written: the report error line.
  t->status_line.clear();
  answer.reset();
  window({.save = true});
  EXPECT_EQ(t->status_line, "");
  answer = t.dir / "no" / "such" / "folder.wav";
  window({.save = true});
  EXPECT_EQ(t->reports.report_error.rfind("Αποθήκευση: ", 0), 0u) << t->reports.report_error;
  EXPECT_GT(t->reports.report_error.size(), std::string("Αποθήκευση: ").size());
  ASSERT_TRUE(t->call.open_call && call().recording) << "the window and the recording stay";
  EXPECT_EQ(call().error, t->reports.report_error) << "the window covers the report's line: it says so too";

  // A good save afterwards takes the failure out of the window (the report's line keeps
  // it, as before); a detail error is never taken away by a save.
  answer = out;
  window({.save = true});
  EXPECT_EQ(call().error, "");
  EXPECT_EQ(t->status_line, "Αποθηκεύτηκε " + platform::utf8_of_path(out));
  answer = t.dir / "no" / "such" / "folder.wav";
  window({.save = true});
  call().error = "HTTP 500";
  answer = out;
  window({.save = true});
  EXPECT_EQ(call().error, "HTTP 500");
}

// Saving over a file that is there: the new bytes go into a file beside it, renamed over
// it once whole. A write that fails half way (a full disk; here a limit on file sizes)
// leaves the old file as it was and says why in the report error line.
TEST_F(CallWindow, SavingOverAnExistingFileKeepsItWholeWhenTheWriteFails) {
  auto folder = t.dir / "recordings";
  std::filesystem::create_directories(folder);
  auto out = folder / "17.2.wav";
  const std::string old_bytes(6000, 'o');
  std::ofstream(out, std::ios::binary) << old_bytes;
  platform::set_file_dialog_for_tests([&](const platform::FileDialog&) { return std::optional(out); });
  open("rec:17.2");
  deliver(CallDetailDone{"17.2", reply(true)});
  DownloadedFile file = wav_file(0.5);  // 8,044 bytes
  const auto bytes = file.bytes;
  deliver(RecordingDone{"17.2", std::move(file)});
  ASSERT_TRUE(call().recording);
  auto contents = [&] {
    std::ifstream in(out, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  auto names = [&] {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(folder)) n.push_back(e.path().filename().string());
    return n;
  };

#ifndef _WIN32
  {
    // Files may grow to 4,096 bytes: the write stops half way with EFBIG.
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    window({.save = true});
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
  }
  EXPECT_EQ(t->reports.report_error, "Αποθήκευση: " + std::string(std::strerror(EFBIG)));
  EXPECT_EQ(call().error, t->reports.report_error);
  EXPECT_EQ(t->status_line, "");
  EXPECT_EQ(contents(), old_bytes) << "the old recording stays whole";
  EXPECT_EQ(names(), std::vector<std::string>{"17.2.wav"}) << "no half-written file is left beside it";
#endif

  t->reports.report_error.clear();
  window({.save = true});
  EXPECT_EQ(t->reports.report_error, "");
  EXPECT_EQ(t->status_line, "Αποθηκεύτηκε " + platform::utf8_of_path(out));
  EXPECT_EQ(contents(), std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(names(), std::vector<std::string>{"17.2.wav"});
}

TEST_F(CallWindow, RequestsApplyInTheirOrder) {
  open("rec:17.2");
  deliver(CallDetailDone{"17.2", reply(true)});
  deliver(RecordingDone{"17.2", wav_file(2.0)});
  ASSERT_TRUE(t->call.recording_player);
  requests();
  // Stop, play and close in one frame: the download starts, then the window goes.
  window({.show_details = true, .play = true, .stop = true, .closed = true});
  EXPECT_EQ(requests(), (std::vector<Request>{{"recording", "17.2"}}));
  EXPECT_FALSE(t->call.open_call);
  EXPECT_FALSE(t->call.recording_player);
}

TEST(CallWindowForm, TheTwoForms) {
  CallWindowForm full = call_window_form(false);
  EXPECT_EQ(std::string(full.title), "Λεπτομέρειες κλήσης");
  EXPECT_TRUE(full.resizable);
  EXPECT_EQ(full.width, 900.0f);
  EXPECT_EQ(full.height, 560.0f);
  CallWindowForm rec = call_window_form(true);
  EXPECT_EQ(std::string(rec.title), "Ηχογράφηση");
  EXPECT_FALSE(rec.resizable);
  // Clear of the navigation panel (250 wide), and not on top of one another.
  EXPECT_GT(full.x, 250.0f);
  EXPECT_GT(rec.x, 250.0f);
  EXPECT_TRUE(full.x != rec.x || full.y != rec.y);
}

// Sounds one after another as the program plays them, on the dummy driver, which opens one
// output at a time as some sound cards do: every one starts, and once it has ended it has
// given its output back (no device thread is left, nor a thread of ours) while its player
// stays in its slot.
TEST_F(CallWindow, EverySoundStartsOnceTheOneBeforeHasEnded) {
  const int threads_before = audio_threads::now().all;
  open("rec:17.2");
  deliver(CallDetailDone{"17.2", reply(true)});
  requests();
  for (std::string kind : {"chime", "chime", "recording", "chime", "recording"}) {
    SCOPED_TRACE(kind);
    std::optional<AudioPlayer>* slot = nullptr;
    if (kind == "chime") {
      start_chime(t->wallboard);
      slot = &t->wallboard.chime_player;
    } else {
      deliver(RecordingDone{"17.2", wav_file(0.3)});
      EXPECT_EQ(call().error, "");
      slot = &t->call.recording_player;
    }
    ASSERT_TRUE(*slot) << "it did not start";
    AudioPlayer& player = **slot;
    EXPECT_FALSE(player.is_empty()) << "a new sound, not the one before";
    ASSERT_TRUE(within_a_minute([&] { return player.is_empty(); }));
    EXPECT_TRUE(audio_threads::wait_until_gone(threads_before)) << "the ended sound still holds its output";
    EXPECT_TRUE(*slot) << "the ended sound's player stays";
  }
  EXPECT_TRUE(t->wallboard.chime_player && t->call.recording_player);
}

// An output that really cannot be opened (another sound holds the dummy driver's one) says
// so for a recording and is silent for a chime; the next try works once the output is free.
TEST_F(CallWindow, ASoundThatCannotOpenSaysSoAndTheNextTryWorks) {
  open("rec:17.2");
  deliver(CallDetailDone{"17.2", reply(true)});
  requests();
  start_chime(t->wallboard);
  ASSERT_TRUE(t->wallboard.chime_player);
  t->wallboard.chime_player->set_paused(true);  // paused, it keeps its output
  deliver(RecordingDone{"17.2", wav_file(0.3)});
  EXPECT_EQ(call().error, "Αναπαραγωγή: Error opening the stream with the OS");
  EXPECT_FALSE(t->call.recording_player);

  t->wallboard.chime_player->set_paused(false);
  ASSERT_TRUE(within_a_minute([&] { return t->wallboard.chime_player->is_empty(); }));
  window({.play = true});
  EXPECT_EQ(requests(), (std::vector<Request>{{"recording", "17.2"}}));
  deliver(RecordingDone{"17.2", wav_file(5.0)});
  ASSERT_TRUE(t->call.recording_player) << call().error;
  EXPECT_FALSE(t->call.recording_player->is_empty());

  // The recording plays on: a chime cannot start, and shows nothing.
  start_chime(t->wallboard);
  EXPECT_FALSE(t->wallboard.chime_player);
  EXPECT_EQ(call().error, "Αναπαραγωγή: Error opening the stream with the OS") << "the one before, untouched";
  window({.stop = true});
  start_chime(t->wallboard);
  EXPECT_TRUE(t->wallboard.chime_player) << "the stopped recording's output is free again";
}
