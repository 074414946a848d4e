/*
 * Runs the transfers on libcurl's multi interface, on the thread that calls in. Jobs turns each
 * started Transfer into a Job; Update drives libcurl, hands its results to the jobs, applies the
 * time limits and drops jobs that are over. Wait and SleepUntil repeat Update with no elapsed time
 * and sleep in curl_multi_poll between rounds. The outcome is written into the Transfer shared
 * with whoever started it, with done as the signal.
 */
#include "engine/net/network.h"

#include <algorithm>
#include <functional>
#include <list>
#include <system_error>
#include <thread>

#include <curl/curl.h>

#include "engine/base/run_local.h"
#include "engine/io/files.h"
#include "engine/net/transfer.h"
#include "engine/net/web_request.h"

namespace engine {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr const char* kWebProtocols = "http,https";
constexpr const char* kLoopbackHosts = "localhost,127.0.0.0/8,::1";
constexpr long kMaxRedirects = 5;
constexpr long kReceiveBufferBytes = 256L * 1024;
constexpr long kFirstErrorStatus = 400;

struct HeaderListDeleter {
  void operator()(curl_slist* headers) const { curl_slist_free_all(headers); }
};

// One transfer under way. An HTTP job is attached to the multi handle for as long as it lives.
class Job {
 public:
  enum class Source { Web, LocalFile, Refused };

  // `multi` is used by web jobs only.
  Job(std::shared_ptr<Transfer> transfer, Source source, CURLM* multi)
      : transfer_(std::move(transfer)), source_(source), multi_(multi) {
    if (source_ == Source::Web) Connect();
  }
  ~Job() {
    // Only web jobs have a handle. It leaves the multi handle before it is cleaned up, as libcurl
    // requires, and headers_ is freed after both because members are destroyed after this body.
    if (!easy_) return;
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // A use count of 1 means that only this job still holds the transfer, so nobody is left to read
  // the outcome; unless it is detached, the job is dropped and the transfer with it.
  bool IsOver() const { return transfer_->done || (transfer_.use_count() == 1 && !transfer_->detached); }
  bool IsWebUnderWay() const { return easy_ && !transfer_->done; }
  bool Uses(const CURL* easy) const { return easy_ == easy; }

  void Update(float elapsedSeconds) {
    // libcurl's results are handed out before this call, so a transfer that ended in the same
    // round keeps its outcome and cannot time out.
    if (transfer_->done) return;
    if (source_ == Source::Refused) return Fail("Only http and https addresses are fetched");
    if (source_ == Source::LocalFile) return ReadLocalFile();
    idleSeconds_ += elapsedSeconds;
    runningSeconds_ += elapsedSeconds;
    if (idleSeconds_ > Network::kIdleLimitSeconds) return Fail("The server stopped answering");
    if (transfer_->maxSeconds > 0 && runningSeconds_ > transfer_->maxSeconds) Fail("The transfer took too long");
  }

  void OnCurlDone(CURLcode result) {
    if (result != CURLE_OK) return Fail(curl_easy_strerror(result));
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (status >= kFirstErrorStatus) return Fail("HTTP " + std::to_string(status));
    Succeed(std::move(received_));
  }

  bool stalled = false;

 private:
  void Connect() {
    easy_ = curl_easy_init();
    if (!easy_) throw std::bad_alloc();
    curl_easy_setopt(easy_, CURLOPT_URL, transfer_->url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, kLoopbackHosts);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // On a kept connection that breaks, libcurl silently posts again; whether to repeat is the caller's decision.
    curl_easy_setopt(easy_, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    // Refuses an announced size before any byte arrives; OnBytes holds the rest to it.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer_->maxBytes));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Job::OnBytes);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    if (const std::optional<std::string>& form = transfer_->form) {
      headers_.reset(curl_slist_append(nullptr, "Expect:"));  // Saves a round trip on large forms.
      curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_.get());
      // libcurl keeps this pointer and does not copy the text, so the form must stay unchanged in
      // the transfer until the handle is gone.
      curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, form->c_str());
    }
    curl_multi_add_handle(multi_, easy_);
  }

  static size_t OnBytes(char* bytes, size_t /*itemSize*/, size_t count, void* self) {
    Job& job = *static_cast<Job*>(self);
    // Taking fewer bytes than offered makes libcurl end the transfer with a write error, which
    // reaches the job through OnCurlDone.
    if (job.received_.size() + count > job.transfer_->maxBytes) return 0;
    job.received_.append(bytes, count);
    job.idleSeconds_ = 0.0f;
    curl_off_t total = 0;
    curl_easy_getinfo(job.easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    // The total is -1 when the server announced no length; progress then stays as it is until
    // Succeed sets it to 1.
    if (total > 0) job.transfer_->progress = static_cast<float>(job.received_.size()) / static_cast<float>(total);
    return count;
  }

  void ReadLocalFile() {
    try {
      std::optional<std::string> content = Files::Read(transfer_->url.substr(kFileScheme.size()));
      content ? Succeed(std::move(*content)) : Fail("No such file");
    } catch (const std::system_error& failure) {
      Fail(failure.what());
    }
  }

  void Succeed(std::string body) {
    transfer_->body = std::move(body);
    transfer_->progress = 1.0f;
    transfer_->done = true;
  }

  void Fail(std::string error) {
    transfer_->error = std::move(error);
    transfer_->done = true;
  }

  std::shared_ptr<Transfer> transfer_;
  Source source_;
  CURLM* multi_;
  CURL* easy_ = nullptr;
  std::unique_ptr<curl_slist, HeaderListDeleter> headers_;
  std::string received_;
  float idleSeconds_ = 0.0f;
  float runningSeconds_ = 0.0f;
};

// Every transfer of this run.
class Jobs {
 public:
  Jobs() = default;
  ~Jobs() {
    // The jobs go first, since their destructors still use multi_.
    jobs_.clear();
    if (multi_) curl_multi_cleanup(multi_);
  }
  Jobs(const Jobs&) = delete;
  Jobs& operator=(const Jobs&) = delete;

  void Start(std::shared_ptr<Transfer> transfer) {
    // Tested before the file scheme, so a webOnly transfer with a file address is refused and not
    // read.
    if (transfer->webOnly && !IsWebAddress(transfer->url)) {
      jobs_.emplace_back(std::move(transfer), Job::Source::Refused, nullptr);
    } else if (transfer->url.starts_with(kFileScheme)) {
      jobs_.emplace_back(std::move(transfer), Job::Source::LocalFile, nullptr);
    } else {
      jobs_.emplace_back(std::move(transfer), Job::Source::Web, Multi());
    }
  }

  void Update(float elapsedSeconds) {
    // Abandoned jobs go before any work is done for them; the second pass below drops those that
    // ended in this round.
    jobs_.remove_if(std::mem_fn(&Job::IsOver));
    if (jobs_.empty()) return;
    if (multi_) RunCurl();
    for (Job& job : jobs_) job.Update(elapsedSeconds);
    jobs_.remove_if(std::mem_fn(&Job::IsOver));
  }

  void SleepUntil(std::chrono::steady_clock::time_point until) {
    using std::chrono::milliseconds;
    for (Update(0.0f); std::ranges::any_of(jobs_, &Job::IsWebUnderWay); Update(0.0f)) {
      // Rounded down so that the poll is not asked to run past the target: with 0.6 ms left this
      // gives 0, and sleep_until covers the rest.
      const auto left = std::chrono::floor<milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      curl_multi_poll(multi_, nullptr, 0, static_cast<int>(left.count()), nullptr);
    }
    std::this_thread::sleep_until(until);
  }

  bool Wait(std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    // An empty list ends the wait at once, and so do stalled jobs alone, though these still move
    // on while a newer job is waited for.
    for (Update(0.0f); !std::ranges::all_of(jobs_, &Job::stalled); Update(0.0f)) {
      // Rounded up, so 0.4 ms left polls for up to 1 ms; the limit counts as reached only when the
      // deadline has really passed.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        for (Job& job : jobs_) job.stalled = true;
        return false;
      }
      curl_multi_poll(multi_, nullptr, 0, static_cast<int>(left.count()), nullptr);
    }
    return true;
  }

 private:
  // Setting libcurl up takes several milliseconds, so it waits for the first HTTP request.
  CURLM* Multi() {
    // The static is set up once per process, while multi_ belongs to one Jobs and is made anew for
    // each.
    [[maybe_unused]] static const CURLcode setUp = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (!multi_) multi_ = curl_multi_init();
    if (!multi_) throw std::bad_alloc();
    return multi_;
  }

  void RunCurl() {
    int count = 0;
    curl_multi_perform(multi_, &count);
    while (const CURLMsg* message = curl_multi_info_read(multi_, &count)) {
      if (message->msg != CURLMSG_DONE) continue;
      for (Job& job : jobs_) {
        // This records the outcome in the transfer but leaves the job in the list, so the loop and
        // the message's handle stay valid.
        if (job.Uses(message->easy_handle)) job.OnCurlDone(message->data.result);
      }
    }
  }

  CURLM* multi_ = nullptr;
  std::list<Job> jobs_;  // A list, because libcurl holds each job's address.
};

RunLocal<Jobs> jobs;

}  // namespace

// A web job is attached to libcurl right here; the other kinds do nothing until the next Update.
void StartTransfer(std::shared_ptr<Transfer> transfer) { jobs->Start(std::move(transfer)); }

void Network::Update(float elapsedSeconds) { jobs->Update(elapsedSeconds); }

bool Network::WaitForTransfers(std::chrono::milliseconds limit) { return jobs->Wait(limit); }

void Network::SleepUntil(std::chrono::steady_clock::time_point until) { jobs->SleepUntil(until); }

}  // namespace engine
