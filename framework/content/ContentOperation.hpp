#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace sqg {

// A running request of the content system. The owner polls it once per
// frame from the main thread (IsDone, PercentComplete); any work on other
// threads is advanced or collected by those calls, so results and callbacks
// only ever touch game state from the main thread.
class ContentOperationBase {
 public:
  enum class Status { None, Succeeded, Failed };

  virtual ~ContentOperationBase() = default;
  ContentOperationBase() = default;
  ContentOperationBase(const ContentOperationBase&) = delete;
  ContentOperationBase& operator=(const ContentOperationBase&) = delete;

  bool IsDone() {
    if (m_status == Status::None) Poll();
    return m_status != Status::None;
  }
  float PercentComplete() {
    if (m_status == Status::None) Poll();
    return m_status == Status::None ? m_progress : 1.0f;
  }
  Status GetStatus() const { return m_status; }
  bool Succeeded() const { return m_status == Status::Succeeded; }
  // Empty unless failed.
  const std::string& Error() const { return m_error; }

 protected:
  virtual void Poll() {}
  void SetProgress(float progress) { m_progress = progress; }
  void Succeed() { m_status = Status::Succeeded; }
  void Fail(std::string error) {
    m_error = std::move(error);
    m_status = Status::Failed;
  }

 private:
  Status m_status = Status::None;
  float m_progress = 0.0f;
  std::string m_error;
};

// An operation with a result; an empty (default) result on failure.
template <class R>
class ContentOperation : public ContentOperationBase {
 public:
  const R& Result() const { return m_result; }
  // Drops the result (the handle's share of a loaded asset).
  void Release() { m_result = R{}; }

  // An operation finished at once.
  static std::shared_ptr<ContentOperation> Done(R result) {
    auto op = std::make_shared<ContentOperation>();
    op->SetResult(std::move(result));
    op->Succeed();
    return op;
  }
  static std::shared_ptr<ContentOperation> Failed(std::string error) {
    auto op = std::make_shared<ContentOperation>();
    op->Fail(std::move(error));
    return op;
  }

 protected:
  void SetResult(R result) { m_result = std::move(result); }

 private:
  R m_result{};
};

// Runs `work` on a thread of its own; the main thread collects the result
// (or the message of what it threw) through IsDone. Destroying the
// operation waits for the work to end.
template <class R>
class WorkerContentOperation final : public ContentOperation<R> {
 public:
  explicit WorkerContentOperation(std::function<R()> work)
      : m_thread([this, work = std::move(work)] {
          try {
            m_value = work();
          } catch (const std::exception& e) {
            m_failure = e.what();
            m_threw = true;
          }
          m_finished.store(true, std::memory_order_release);
        }) {}
  ~WorkerContentOperation() override {
    if (m_thread.joinable()) m_thread.join();
  }

 protected:
  void Poll() override {
    if (!m_finished.load(std::memory_order_acquire)) return;
    m_thread.join();
    if (m_threw) {
      this->Fail(m_failure);
    } else {
      this->SetResult(std::move(m_value));
      this->Succeed();
    }
  }

 private:
  R m_value{};
  std::string m_failure;
  bool m_threw = false;
  std::atomic<bool> m_finished{false};
  std::thread m_thread;  // last: starts once the fields above exist
};

}  // namespace sqg
