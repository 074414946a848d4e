/*
 * Runs the registered steps one after another and collects their errors instead of stopping at the
 * first. Steps put their results into a shared Build, as files, bundle assets or declared names,
 * where later steps can find them. Worker threads of a step may do so at once, so a mutex guards
 * these collections. After a run without errors, files in the output folder that no step wrote are
 * deleted.
 */
#include "content/step.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/io/crypto.h"

namespace content {
namespace {

struct Registered {
  Phase phase;
  std::string_view name;
  void (*run)(Build&);
};

std::vector<Registered>& Steps() {
  // Local to the function, so the list exists as soon as the first Step object registers itself,
  // whatever order the static objects of different files are built in.
  static std::vector<Registered> steps;
  return steps;
}

// Through a rename, because several builds may share one cache.
void Replace(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  // The draft lies beside its target, as a rename replaces a file in one go only within a file
  // system. The thread id keeps writers on one machine apart.
  const fs::path draft = file.string() + "." + std::to_string(gettid());
  // Flushed inside the condition, so that a full disk shows up here and not after the rename.
  if (!(std::ofstream(draft, std::ios::binary) << bytes << std::flush)) {
    throw std::runtime_error(file.string() + ": cannot be written");
  }
  fs::rename(draft, file);
}

}  // namespace

Step::Step(std::string_view name, Phase phase, void (*run)(Build&)) { Steps().push_back({phase, name, run}); }

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

Build::Build(fs::path source, fs::path out, fs::path cache)
    : source_(std::move(source)), out_(std::move(out)), cache_(std::move(cache)) {}

std::vector<fs::path> Build::Files(std::string_view folder, std::string_view extension) const {
  std::vector<fs::path> files;
  if (!fs::exists(source_ / folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(source_ / folder)) {
    if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
      files.push_back(entry.path());
    }
  }
  // Directories are listed in no fixed order; sorting keeps builds repeatable.
  std::ranges::sort(files);
  return files;
}

std::string Build::NameOf(const fs::path& file, std::string_view folder) const {
  // In the folder "sounds", sounds/ui/click.yaml is named "ui/click".
  return file.lexically_relative(source_ / folder).replace_extension().generic_string();
}

void Build::Write(const fs::path& relative, std::string_view bytes) {
  const fs::path file = (out_ / relative).lexically_normal();
  // A file that already has these bytes is left alone and keeps its time stamp. The size is
  // compared first to save reading.
  if (!fs::exists(file) || fs::file_size(file) != bytes.size() || ReadBytes(file) != bytes) Replace(file, bytes);
  const std::scoped_lock lock(mutex_);
  // Noted even when nothing was written, or DeleteStaleOutput would remove the unchanged file.
  written_.insert(file);
}

std::string Build::Cached(std::string_view key, const std::function<std::string()>& make) const {
  // A hit is returned unchecked, so the key has to contain everything the result depends on. Two
  // threads with the same key may both do the work; the later rename wins.
  const fs::path file = cache_ / engine::Crypto::ToHex(engine::Crypto::Sha256(key));
  if (fs::exists(file)) return ReadBytes(file);
  std::string bytes = make();
  Replace(file, bytes);
  return bytes;
}

void Build::AddToBundle(std::string_view bundle, std::string asset, std::string bytes) {
  const std::scoped_lock lock(mutex_);
  bundles_[std::string(bundle)][std::move(asset)] = std::move(bytes);
}

std::map<std::string, std::string> Build::AssetsOf(std::string_view bundle) const {
  // Hands out a copy, which the caller can use without the lock.
  const std::scoped_lock lock(mutex_);
  const auto assets = bundles_.find(bundle);
  return assets == bundles_.end() ? std::map<std::string, std::string>() : assets->second;
}

void Build::Declare(std::string_view kind, std::string_view name) {
  const std::scoped_lock lock(mutex_);
  declared_[std::string(kind)].emplace(name);
}

bool Build::Has(std::string_view kind, std::string_view name) const {
  const std::scoped_lock lock(mutex_);
  const auto names = declared_.find(kind);
  return names != declared_.end() && names->second.contains(name);
}

void Build::Error(std::string message) {
  const std::scoped_lock lock(mutex_);
  // The same message is kept once, however many items run into it.
  if (std::ranges::find(errors_, message) == errors_.end()) errors_.push_back(std::move(message));
}

void Build::Try(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    Error(error.what());
  }
}

void Build::ForEach(size_t count, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next = 0;
  // Three items on eight cores get three threads, and no items get none. hardware_concurrency may
  // return 0, hence the floor of 1. The destructors join the threads, so the function returns when
  // all the work is done.
  std::vector<std::jthread> workers(std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency())));
  for (std::jthread& worker : workers) {
    worker = std::jthread([&] {
      // The atomic increment gives each index to one worker. A failed item is recorded, and its
      // worker goes on with the next.
      for (size_t i; (i = next++) < count;) Try([&] { work(i); });
    });
  }
}

bool Build::Run() {
  // Registration order depends on how the program was linked, so steps are sorted by phase and
  // then by name.
  std::ranges::sort(Steps(), {}, [](const Registered& step) { return std::pair(step.phase, step.name); });
  fs::create_directories(out_);
  // A step may load, through the engine, what the steps before it wrote.
  engine::Paths::Current().data = out_;
  for (const Registered& step : Steps()) {
    const auto start = std::chrono::steady_clock::now();
    Try([&] { step.run(*this); });
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    engine::Log::Debug("{0}: {1:0.00} s", step.name, seconds.count());
  }
  // After an error some files may just not have been written this time, and they would pass for
  // stale.
  if (errors_.empty()) DeleteStaleOutput();
  return errors_.empty();
}

void Build::DeleteStaleOutput() {
  // Collected first, because removing files during the walk could disturb the iterator.
  std::vector<fs::path> stale;
  for (const auto& entry : fs::recursive_directory_iterator(out_)) {
    if (entry.is_regular_file() && !written_.contains(entry.path().lexically_normal())) stale.push_back(entry.path());
  }
  for (const fs::path& file : stale) fs::remove(file);
}

}  // namespace content
