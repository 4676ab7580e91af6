/*
 * Checks how a request is prepared and how its outcome is read: base address, token header, path
 * encoding, certificate pins, error mapping, JSON and downloads. Replies and failures are built by
 * hand, so no server is needed. The client holds a verifier whose state links two steps:
 * check_server_certificate records the fingerprint it saw, and map_api_error later uses it as the
 * text of an untrusted certificate error. The check therefore has to come first for that error to
 * carry a fingerprint.
 */
#include <gtest/gtest.h>

#include "net/api_client.h"

// All trailing slashes are removed, not just one. A new client starts with an empty token and no
// fingerprint seen.
TEST(NewApiClient, TrailingSlashesGo) {
  EXPECT_EQ(new_api_client("https://pbx/orvanta-api///", {})->base_url, "https://pbx/orvanta-api");
  EXPECT_EQ(new_api_client("https://pbx/orvanta-api", {})->base_url, "https://pbx/orvanta-api");
  auto c = new_api_client("https://pbx/orvanta-api", {"A", "B"});
  EXPECT_EQ(c->verifier->pins, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(bearer_token(*c), "");
  EXPECT_EQ(seen_fingerprint(*c->verifier), "");
}

// With an empty token the header list is left untouched, so no empty Bearer header is sent.
TEST(AuthHeader, OnlyWithAToken) {
  auto c = new_api_client("https://pbx/orvanta-api", {});
  std::vector<std::string> headers;
  add_auth_header(*c, headers);
  EXPECT_TRUE(headers.empty());
  set_bearer_token(*c, "t0k");
  add_auth_header(*c, headers);
  EXPECT_EQ(headers, std::vector<std::string>{"Authorization: Bearer t0k"});
}

// Other bytes become upper-case percent codes, so the two bytes of "α" give "%CE%B1". An existing
// percent sign is encoded too, turning "%2F" into "%252F". A segment of just "." or ".." is
// encoded because a path would read it as a step; "..." has no such meaning and stays.
TEST(PathSegment, Encoding) {
  struct Case {
    // A std::string carries its own length, so the row with an embedded NUL keeps all three bytes.
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"1712345678.123", "1712345678.123"}, {"saved", "saved"},  {"a-b_c~d", "a-b_c~d"},
      {"a/b", "a%2Fb"},                     {"a b", "a%20b"},    {"?x=1#y", "%3Fx%3D1%23y"},
      {"%2F", "%252F"},                     {".", "%2E"},        {"..", "%2E%2E"},
      {"...", "..."},                       {"α", "%CE%B1"},     {"", ""},
      {std::string("a\0b", 3), "a%00b"},
  };
  for (const auto& c : cases) EXPECT_EQ(encode_path_segment(c.in), c.out) << c.in;
}

// Colons and spaces count: a pin without separators or with a space at either end does not match.
TEST(PinMatch, CaseOnlyIsForgiven) {
  std::string fp = "AB:CD:EF";
  EXPECT_TRUE(pin_matches("AB:CD:EF", fp));
  EXPECT_TRUE(pin_matches("ab:cd:ef", fp));
  EXPECT_TRUE(pin_matches("aB:Cd:eF", fp));
  EXPECT_FALSE(pin_matches("ABCDEF", fp));
  EXPECT_FALSE(pin_matches("AB:CD:EF ", fp));
  EXPECT_FALSE(pin_matches(" AB:CD:EF", fp));
  EXPECT_FALSE(pin_matches("AB:CD:E0", fp));
  EXPECT_FALSE(pin_matches("", fp));
}

// The fingerprint is stored whether or not a pin matches, and a later check replaces it. With no
// pins at all every certificate is refused.
TEST(PinVerifierCheck, SeenIsKeptEvenWhenRefused) {
  PinVerifier v;
  v.pins = {"aa:bb"};
  EXPECT_FALSE(check_server_certificate(v, "CC:DD"));
  EXPECT_EQ(seen_fingerprint(v), "CC:DD");
  EXPECT_TRUE(check_server_certificate(v, "AA:BB"));
  EXPECT_EQ(seen_fingerprint(v), "AA:BB");
  PinVerifier none;
  EXPECT_FALSE(check_server_certificate(none, "AA:BB"));
}

// The expected value is the well-known SHA-256 digest of "abc", written as upper-case hex pairs
// joined by colons.
TEST(Fingerprint, Format) {
  const unsigned char abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(fingerprint_of_der(abc, 3),
            "BA:78:16:BF:8F:01:CF:EA:41:41:40:DE:5D:AE:22:23:B0:03:61:A3:96:17:7A:9C:B4:10:FF:61:F2:00:15:AD");
}

// Status 0 means there was no HTTP reply, so the description decides the kind. Otherwise 401 gives
// Unauthorized and the other statuses here ServerError, with the body's "error" as text if it is a
// non-empty string, else "HTTP" and the status.
TEST(MapApiError, Table) {
  auto c = new_api_client("https://pbx/orvanta-api", {});
  struct Case {
    RequestFailure f;
    ApiErrorKind kind;
    const char* text;
  };
  const Case before_any_check[] = {
      {{0, "", "UNTRUSTED_CERT: SSL certificate problem"}, ApiErrorKind::UntrustedCert, ""},
      {{0, "", "Failed to connect to pbx port 443"}, ApiErrorKind::NetworkError, "Failed to connect to pbx port 443"},
      {{401, R"({"error":"Έληξε"})", ""}, ApiErrorKind::Unauthorized, "Έληξε"},
      {{401, "", ""}, ApiErrorKind::Unauthorized, "HTTP 401"},
      {{401, R"({"error":""})", ""}, ApiErrorKind::Unauthorized, "HTTP 401"},
      {{500, R"({"error":["x"]})", ""}, ApiErrorKind::ServerError, "HTTP 500"},
      {{500, R"(["error"])", ""}, ApiErrorKind::ServerError, "HTTP 500"},
      {{502, "<html>", ""}, ApiErrorKind::ServerError, "HTTP 502"},
      {{403, R"({"error":"Απαγορεύεται"})", ""}, ApiErrorKind::ServerError, "Απαγορεύεται"},
  };
  for (const auto& k : before_any_check) {
    ApiError e = map_api_error(*c, k.f);
    EXPECT_EQ(e.kind, k.kind) << k.f.status << " " << k.f.body << k.f.description;
    EXPECT_EQ(e.text, k.text) << k.f.status << " " << k.f.body << k.f.description;
  }
  // The first row had empty text because nothing had been seen yet. Now the same kind of failure
  // carries the recorded fingerprint, and the marker is found even in mid-text.
  check_server_certificate(*c->verifier, "AA:BB");
  ApiError e = map_api_error(*c, {0, "", "x UNTRUSTED_CERT y"});
  EXPECT_EQ(e.kind, ApiErrorKind::UntrustedCert);
  EXPECT_EQ(e.text, "AA:BB");
}

// A reply that cannot be parsed counts as a network error. Its text is a fixed prefix plus a
// reason, without the JSON library's own exception tag. Text after a complete value is a fault;
// surrounding white space is not.
TEST(ParseJsonReply, DescriptionOfTheFault) {
  auto empty = parse_json_reply("");
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().kind, ApiErrorKind::NetworkError);
  EXPECT_EQ(empty.error().text.rfind("Failed to read JSON: ", 0), 0u);
  EXPECT_GT(empty.error().text.size(), std::string("Failed to read JSON: ").size());
  EXPECT_EQ(empty.error().text.find("[json.exception"), std::string::npos);
  EXPECT_FALSE(parse_json_reply(R"({"a":1} x)").ok());
  auto fine = parse_json_reply(" [1, {\"b\": null}]\n");
  ASSERT_TRUE(fine.ok());
  EXPECT_EQ(fine.value(), Json::parse(R"([1,{"b":null}])"));
}

// The header name is matched without regard to case and the first match wins, giving x.wav. The
// NUL in the body must survive as a byte.
TEST(ReadDownload, HeaderNameAndBytes) {
  HttpReply r;
  r.status = 200;
  r.body = std::string("a\0b", 3);
  r.headers = {{"content-DISPOSITION", "inline; filename=\"x.wav\""}, {"Content-Disposition", "filename=y.wav"}};
  auto f = read_download(r);
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.value().name, "x.wav");
  EXPECT_EQ(f.value().bytes, (std::vector<unsigned char>{'a', 0, 'b'}));
}
