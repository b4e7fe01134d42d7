/*
 * Exercises file URL conversion, plain web requests and audio clip requests against local files
 * and small servers on the loopback address. The request tests share one pattern: build the
 * request, set its limits, send it, poll with WaitDone, then read the result, error and body. The
 * servers are scripted to delay, fail, overrun or fall silent, so that each way a transfer can end
 * is produced on purpose. Limits and delays are picked in pairs, and changing one usually means
 * changing the other.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/AudioClipRequest.hpp"
#include "engine/net/FileUrl.hpp"
#include "engine/net/WebRequest.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"
#include "tests/engine/net/TestHttpServer.hpp"
#include "tests/support/ScriptedHttpServer.hpp"

namespace sqg {
namespace {

using test::TempAudioDir;
using Result = WebResponse::Result;

// Polls like the frame loop does; gives up after a generous wall-clock limit.
template <typename Request>
void WaitDone(const Request& request) {
  // A steady clock keeps the limit correct if the system time is changed during a test.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!request.IsDone() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A failed ASSERT returns from this helper only; the calling test carries on with its next line.
  ASSERT_TRUE(request.IsDone());
}

TEST(FileUrl, RoundTripsAwkwardPaths) {
  // The paths cover spaces, characters with a meaning in URLs, and non-ASCII letters. The percent
  // sign in "100%" has to be escaped itself, or decoding would take it for the start of an escape.
  for (const char* path :
       {"/music/My Song.mp3", "/a;b/c#d?e.mp3", "/música/日本 語/100%.mp3", "/plain/x.ogg"}) {
    const std::string url = FileUrl::FromPath(path);
    EXPECT_TRUE(url.starts_with("file:///")) << url;
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
    EXPECT_EQ(url.find(';'), std::string::npos) << url;
    EXPECT_EQ(FileUrl::ToPath(url), std::filesystem::path(path));
  }
  EXPECT_EQ(FileUrl::ToPath("file://localhost/a%20b"), std::filesystem::path("/a b"));
  // An escape needs two hex digits, a decoded zero byte is refused, and another scheme has no
  // local path. All three give nullopt rather than a partial path.
  EXPECT_EQ(FileUrl::ToPath("file:///broken%2"), std::nullopt);
  EXPECT_EQ(FileUrl::ToPath("file:///nul%00byte"), std::nullopt);
  EXPECT_EQ(FileUrl::ToPath("http://host/x"), std::nullopt);
}

TEST(AudioClipRequest, LoadsFilesThroughRawAndEncodedAddresses) {
  TempAudioDir dir;
  const auto folder = dir / "my songs; 1 ñ";
  std::filesystem::create_directories(folder);
  const auto file = folder / "tón 1.ogg";
  test::WriteClickTrack(file, test::kOgg, {44100, 2, 1.0, {0.5}});

  // The first address holds the raw spaces, semicolon and accented letters, the second their
  // escaped form; both must open the same file.
  for (const std::string& url : {"file://" + file.string(), FileUrl::FromPath(file)}) {
    AudioClipRequest request(url, 30.0);
    request.SendWebRequest();
    WaitDone(request);
    EXPECT_EQ(request.Result(), Result::Success) << url << ": " << request.Error();
    ASSERT_NE(request.Clip(), nullptr) << url;
    // The tolerance is 10 ms, which is 441 frames at 44100 Hz.
    EXPECT_NEAR(request.Clip()->Length(), 1.0, 0.01);
  }
}

TEST(AudioClipRequest, ReportsMissingFilesUndecodableDataAndEmptyClips) {
  TempAudioDir dir;
  // This file can be read but not decoded, which separates DataProcessingError from the
  // ConnectionError of a file that is not there.
  test::WriteBytes(dir / "noise.mp3", std::vector<char>(3000, 'z'));
  test::WriteSound(dir / "empty.wav", test::kWav, 44100, 1, {});

  struct Case {
    std::string url;
    Result result;
    bool hasClip;
  };
  const Case cases[] = {
      {"file://" + (dir / "gone.mp3").string(), Result::ConnectionError, false},
      {"file://" + (dir / "noise.mp3").string(), Result::DataProcessingError, false},
      {"file://" + (dir / "empty.wav").string(), Result::Success, true},  // a clip of length 0
      {"ftp://127.0.0.1/x.mp3", Result::ConnectionError, false},
  };
  for (const Case& c : cases) {
    AudioClipRequest request(c.url);
    request.SendWebRequest();
    WaitDone(request);
    EXPECT_EQ(request.Result(), c.result) << c.url;
    EXPECT_EQ(request.Clip() != nullptr, c.hasClip) << c.url;
    if (request.Clip()) {
      // The only case with a clip is the empty WAV, so the length is compared with 0 directly. A
      // new case with real audio would need its own expected length.
      EXPECT_EQ(request.Clip()->Length(), 0.0);
    } else {
      EXPECT_FALSE(request.Error().empty()) << c.url;
    }
  }
}

TEST(AudioClipRequest, LoadsOverHttpAndReportsStatusErrors) {
  TempAudioDir dir;
  test::WriteClickTrack(dir / "c.wav", test::kWav, {22050, 1, 0.5, {0.25}});
  const std::vector<char> wav = test::ReadBytes(dir / "c.wav");
  // Building the string from iterators keeps the zero bytes inside the WAV data; a C string would
  // end at the first one.
  test::TestHttpServer ok(200, std::string(wav.begin(), wav.end()));
  test::TestHttpServer missing(404, "nope");

  AudioClipRequest good(ok.Url());
  good.SendWebRequest();
  WaitDone(good);
  // This has to be an ASSERT, because the clip is dereferenced below.
  ASSERT_EQ(good.Result(), Result::Success) << good.Error();
  EXPECT_EQ(good.ResponseCode(), 200);
  EXPECT_EQ(good.Clip()->Frequency(), 22050);

  AudioClipRequest bad(missing.Url());
  bad.SendWebRequest();
  WaitDone(bad);
  EXPECT_EQ(bad.Result(), Result::ProtocolError);
  EXPECT_EQ(bad.ResponseCode(), 404);
  EXPECT_EQ(bad.Clip(), nullptr);
  EXPECT_NE(bad.Error().find("404"), std::string::npos);
}

TEST(WebRequest, TimesOutAndAbortsWithoutBlockingTheCaller) {
  // The server waits 3 s against a request limit of 0.3 s, a tenfold gap that keeps the two
  // possible endings clearly apart.
  test::TestHttpServer slow(200, "late", std::chrono::milliseconds(3000));
  WebRequest request(slow.Url(), 0.3);
  request.SendWebRequest();
  EXPECT_FALSE(request.IsDone());  // starting returns at once
  WaitDone(request);
  // Ended by its own time limit, not by the server's late answer.
  EXPECT_EQ(request.Response().result, Result::ConnectionError);
  EXPECT_EQ(request.Response().error, "Request timeout");

  WebRequest aborted(slow.Url(), 30.0);
  aborted.SendWebRequest();
  aborted.Abort();
  // The test still waits after Abort, so it does not rely on the request being done when Abort
  // returns.
  WaitDone(aborted);
  EXPECT_EQ(aborted.Response().result, Result::ConnectionError);
}

TEST(WebRequest, SavesTheBodyToAFileOnlyWhenTheDownloadSucceeds) {
  TempAudioDir dir;
  const std::string body(100000, 'q');
  test::TestHttpServer ok(200, body);
  test::TestHttpServer missing(500, "boom");

  // With a target path the body goes to the file and the response data stays empty, as the checks
  // below require.
  WebRequest save(ok.Url(), 30.0, dir / "out.bin");
  save.SendWebRequest();
  WaitDone(save);
  ASSERT_EQ(save.Response().result, Result::Success) << save.Response().error;
  EXPECT_EQ(save.DownloadProgress(), 1.0f);
  EXPECT_EQ(save.DownloadedBytes(), body.size());
  EXPECT_EQ(test::ReadBytes(dir / "out.bin").size(), body.size());
  EXPECT_TRUE(save.Response().data.empty());

  WebRequest fail(missing.Url(), 30.0, dir / "fail.bin");
  fail.SendWebRequest();
  WaitDone(fail);
  EXPECT_EQ(fail.Response().result, Result::ProtocolError);
  EXPECT_EQ(fail.Response().responseCode, 500);
  EXPECT_FALSE(std::filesystem::exists(dir / "fail.bin"));
  EXPECT_FALSE(std::filesystem::exists(dir / "fail.bin.part"));
}

using test::ScriptedHttpServer;

// A hostile server cannot fill memory or the disk: a body stops as soon as it
// passes the limit (whether its length is missing, true or false), in memory
// or to a file, and what arrived of it is deleted, never kept for resuming.
TEST(WebRequest, StopsATransferAsSoonAsItPassesItsLimit) {
  TempAudioDir dir;
  constexpr std::uint64_t kLimit = 300000;
  // The handler picks the behaviour by path. "/declared" announces 400000 bytes, above the limit
  // of 300000, "/lying" announces 1000 and keeps sending, and "/exact" sends just the limit, with
  // its body going out only if the header did.
  ScriptedHttpServer server([](const ScriptedHttpServer::Link& link) {
    if (link.Path() == "/endless") ScriptedHttpServer::Endless(link);
    if (link.Path() == "/lying") ScriptedHttpServer::Endless(link, 1000);
    if (link.Path() == "/declared") ScriptedHttpServer::Endless(link, 400000);
    if (link.Path() == "/exact") link.Head(200, kLimit) && link.Send(std::string(kLimit, 'x'));
  });
  for (const char* path : {"/endless", "/declared"}) {
    for (const bool toFile : {false, true}) {
      SCOPED_TRACE(std::string(path) + (toFile ? " to a file" : " in memory"));
      // An empty target path means that the body is kept in memory.
      const auto target = toFile ? dir / "big.bin" : std::filesystem::path();
      WebRequest request(server.Url(path), 30.0, target);
      request.SetMaxBytes(kLimit);
      // Resuming is switched on so that the missing ".part" file below shows that going over the
      // limit overrides it.
      request.SetResume(true);
      request.SendWebRequest();
      WaitDone(request);
      const WebResponse& response = request.Response();
      EXPECT_EQ(response.result, Result::DataProcessingError);
      EXPECT_EQ(response.error, WebRequest::TooLargeMessage(kLimit));
      EXPECT_TRUE(response.data.empty());
      // The count may pass the limit by up to 131072 bytes, so 431072 is the highest accepted
      // value; the stop need not fall on the exact byte.
      EXPECT_LE(request.DownloadedBytes(), kLimit + (1u << 17));
      EXPECT_FALSE(std::filesystem::exists(dir / "big.bin"));
      EXPECT_FALSE(std::filesystem::exists(dir / "big.bin.part"));
    }
  }
  // A length that lies short is believed: the body ends there.
  WebRequest lying(server.Url("/lying"), 30.0);
  lying.SetMaxBytes(kLimit);
  lying.SendWebRequest();
  WaitDone(lying);
  EXPECT_EQ(lying.Response().data.size(), 1000u);

  // The limit is inclusive: a body of exactly 300000 bytes succeeds.
  WebRequest exact(server.Url("/exact"), 30.0);
  exact.SetMaxBytes(kLimit);
  exact.SendWebRequest();
  WaitDone(exact);
  EXPECT_EQ(exact.Response().result, Result::Success) << exact.Response().error;
  EXPECT_EQ(exact.Response().data.size(), kLimit);

  // A kept part already over the limit is not continued.
  test::WriteBytes(dir / "old.bin.part", std::vector<char>(kLimit + 10, 'o'));
  // The old part holds 300010 bytes. A finished file of exactly 300000 shows that the download
  // began again instead of appending to it.
  WebRequest resumed(server.Url("/exact"), 30.0, dir / "old.bin");
  resumed.SetMaxBytes(kLimit);
  resumed.SetResume(true);
  resumed.SendWebRequest();
  WaitDone(resumed);
  EXPECT_EQ(resumed.Response().result, Result::Success) << resumed.Response().error;
  EXPECT_EQ(test::ReadBytes(dir / "old.bin").size(), kLimit);

  // A local file over the limit is refused before it is read.
  test::WriteBytes(dir / "local.bin", std::vector<char>(kLimit + 1, 'l'));
  // The file is one byte over the limit, 300001 against 300000, the smallest size that must be
  // refused.
  WebRequest local(FileUrl::FromPath(dir / "local.bin"), 30.0);
  local.SetMaxBytes(kLimit);
  local.SendWebRequest();
  WaitDone(local);
  EXPECT_EQ(local.Response().error, WebRequest::TooLargeMessage(kLimit));
}

// A stall limit ends a transfer when bytes stop coming, however long it has
// run, and lets a slow one that keeps sending finish.
TEST(WebRequest, TimesOutOnStallsNotOnTheLengthOfTheTransfer) {
  ScriptedHttpServer server([](const ScriptedHttpServer::Link& link) {
    if (link.Path() == "/slow") {
      // 1.2 s in all, never more than 0.1 s without a byte.
      if (!link.Head(200, 12)) return;
      // Twelve waits of 100 ms make 1.2 s, longer than the 1.0 s stall limit used below, while
      // each gap is only a tenth of it. A timer that did not restart on new bytes would fail this
      // transfer.
      for (int i = 0; i < 12 && link.Wait(std::chrono::milliseconds(100)); ++i) link.Send("s");
    } else {
      // Only 4 of the 1000 announced bytes are sent, and the silence that follows far outlasts the
      // 0.5 s stall limit, so the request has to end the transfer itself.
      link.Head(200, 1000) && link.Send("half");
      link.Wait(std::chrono::seconds(30));
    }
  });
  // The overall limit of 0.0 must act as no limit, leaving the stall timeout alone to decide.
  WebRequest slow(server.Url("/slow"), 0.0);
  slow.SetStallTimeout(1.0);
  slow.SendWebRequest();
  WaitDone(slow);
  EXPECT_EQ(slow.Response().result, Result::Success) << slow.Response().error;
  EXPECT_EQ(slow.Response().data.size(), 12u);

  WebRequest stalled(server.Url("/silent"), 0.0);
  stalled.SetStallTimeout(0.5);
  stalled.SendWebRequest();
  WaitDone(stalled);
  EXPECT_EQ(stalled.Response().result, Result::ConnectionError);
  EXPECT_EQ(stalled.Response().error, "Request stalled");
}

}  // namespace
}  // namespace sqg
