/*
 * Passes each message to one spdlog logger, which starts with a standard error sink and gains a
 * rotating file sink when WriteToFile succeeds. Capture sits in front of the logger: once
 * StartCapture has run, messages are copied to memory before the logger sees them, so SetQuiet
 * does not affect what is captured.
 */
#include "engine/core/Log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

namespace sqg {

Log::Log(std::string name)
    : m_logger(std::make_shared<spdlog::logger>(
          std::move(name), std::make_shared<spdlog::sinks::stderr_color_sink_st>())) {
  m_logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
}

Log::~Log() = default;

void Log::Info(std::string_view message) {
  if (m_capturing) m_captured.emplace_back(message);
  // Going through "{}" keeps braces in the message from being read as a format string.
  m_logger->info("{}", message);
}

void Log::Warning(std::string_view message) {
  if (m_capturing) m_captured.emplace_back(message);
  m_logger->warn("{}", message);
}

void Log::Error(std::string_view message) {
  if (m_capturing) m_captured.emplace_back(message);
  m_logger->error("{}", message);
}

void Log::StartCapture() {
  m_capturing = true;
}

const std::vector<std::string>& Log::CapturedLines() const {
  return m_captured;
}

bool Log::HasCaptured(std::string_view message) const {
  return std::find(m_captured.begin(), m_captured.end(), message) != m_captured.end();
}

void Log::ClearCaptured() {
  m_captured.clear();
}

void Log::SetQuiet(bool quiet) {
  m_logger->set_level(quiet ? spdlog::level::off : spdlog::level::info);
}

bool Log::WriteToFile(const std::string& path) {
  constexpr std::size_t kMaxBytes = 2 * 1024 * 1024;
  constexpr std::size_t kFilesKept = 3;
  // The log stays where it was asked for: a link is not followed (it could
  // point outside the data folder), and a pipe or device is not opened (it
  // would hold the start).
  std::error_code ec;
  // symlink_status describes the link itself rather than its target. A path that does not exist
  // yet passes the test below.
  const auto status = std::filesystem::symlink_status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    Warning("No log file: " + path + " is not a regular file");
    return false;
  }
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(path, kMaxBytes, kFilesKept);
    // Set on this sink alone to add the date; the console keeps its shorter pattern.
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    m_logger->sinks().push_back(std::move(sink));
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    // The sink was not added, so the logger carries on with the ones it had.
    Warning(std::string("No log file: ") + e.what());
    return false;
  }
}

}  // namespace sqg
