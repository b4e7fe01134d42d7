/*
 * Turns each logged event into one numbered JSON line, appends it to the event file and hands the
 * same text to the uploader when there is one. CheckAndFixDependencies opens the file and, given a
 * collector address, lets StartUpload decide what earlier runs left to send; until it has run,
 * LogEvent only uses up numbers. The session id and running number in each line are also what the
 * upload mark stores, so file, queue and mark agree on where sending stopped.
 */
#include "services/analytics/sdk/AnalyticsClient.hpp"

#include <chrono>
#include <exception>
#include <random>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "services/analytics/sdk/EventLogFile.hpp"
#include "services/analytics/sdk/EventUploader.hpp"
#include "services/analytics/sdk/UploadMark.hpp"

namespace sqg {

namespace {
// Four 32-bit words, each padded to eight hex digits, always give 32 characters.
std::string NewSessionId() {
  std::random_device device;
  std::uniform_int_distribution<std::uint32_t> word;
  return fmt::format("{:08x}{:08x}{:08x}{:08x}", word(device), word(device), word(device),
                     word(device));
}
}  // namespace

// An empty data folder stays empty instead of becoming the relative path "analytics";
// CheckAndFixDependencies takes it as having nowhere to write.
AnalyticsClient::AnalyticsClient(AnalyticsSettings settings, std::filesystem::path dataFolder)
    : m_settings(std::move(settings)),
      m_folder(dataFolder.empty() ? std::filesystem::path() : dataFolder / "analytics"),
      m_sessionId(NewSessionId()),
      m_clock(&AnalyticsClient::UtcNow) {}

// Defined here, where EventLogFile and EventUploader are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
AnalyticsClient::~AnalyticsClient() = default;

const char* AnalyticsClient::StatusName(DependencyStatus status) {
  return status == DependencyStatus::Available ? "Available" : "UnavailableOther";
}

AnalyticsClient::DependencyStatus AnalyticsClient::CheckAndFixDependencies() {
  if (m_folder.empty()) return DependencyStatus::UnavailableOther;
  try {
    m_file = std::make_unique<EventLogFile>(m_folder, m_settings.maxFileBytes, m_settings.maxFiles);
    if (!m_file->IsOpen()) {
      m_file.reset();
      return DependencyStatus::UnavailableOther;
    }
    // The file has to be open first, since StartUpload reaches it through m_file. Testing
    // m_uploader keeps a repeated check from starting a second worker and queueing the old lines
    // twice.
    if (!m_settings.collectorUrl.empty() && !m_uploader) StartUpload();
  } catch (const std::exception&) {
    m_file.reset();
    return DependencyStatus::UnavailableOther;
  }
  return DependencyStatus::Available;
}

std::vector<std::filesystem::path> AnalyticsClient::EventFilesOldestFirst() const {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // A higher index is an older file: with maxFiles 5 this tries 4, 3, 2, 1 and then adds the
  // current file, the order UploadMark expects.
  for (int i = m_settings.maxFiles - 1; i >= 1; --i) {
    if (std::filesystem::exists(m_file->RotatedPath(i), error))
      files.push_back(m_file->RotatedPath(i));
  }
  files.push_back(m_file->CurrentPath());
  return files;
}

void AnalyticsClient::StartUpload() {
  const auto markFile = m_folder / UploadMark::kFileName;
  const auto files = EventFilesOldestFirst();
  if (!m_uploadConsent) {
    // Nothing written so far, nor anything of this run, is ever sent.
    UploadMark{m_sessionId, UploadMark::kWholeSession}.Write(markFile);
    return;
  }
  m_uploader = std::make_unique<EventUploader>(m_settings, markFile);
  const auto mark = UploadMark::Read(markFile);
  if (!mark) {
    // Never uploaded from this folder: what it holds may have been written
    // without consent, so uploading starts with this run.
    UploadMark::EndOf(files).Write(markFile);
    return;
  }
  for (std::string& line : UploadMark::LinesAfter(files, *mark)) {
    // Parsed before the line is moved away. LinesAfter returns only lines that OfLine could read,
    // so `at` holds a value.
    const auto at = UploadMark::OfLine(line);
    m_uploader->Enqueue(std::move(line), at->session, at->seq);
  }
}

std::string AnalyticsClient::UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03d}Z",
                     fmt::gmtime(std::chrono::system_clock::to_time_t(now)),
                     static_cast<int>(millis));
}

void AnalyticsClient::LogEvent(const std::string& name, const nlohmann::json& params,
                               const char* channel) {
  try {
    nlohmann::json line = {
        {"name", name},      {"params", params.is_object() ? params : nlohmann::json::object()},
        {"time", m_clock()}, {"session", m_sessionId},
        {"seq", ++m_seq},    {"channel", channel}};
    // Invalid UTF-8 is replaced, because dump would otherwise throw and the event would be lost.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The file comes first: an event that is queued but never sent can then be found there at the
    // next start, and the text is moved away by the upload call.
    if (m_file) m_file->Append(text);
    if (m_uploader) m_uploader->Enqueue(std::move(text), m_sessionId, m_seq);
  } catch (const std::exception&) {
    // Analytics never fails the game.
  }
}

}  // namespace sqg
