#include "startup/login/sequence.h"

#include <algorithm>

namespace Tumbleroo::OutGame {

void SequenceBase::ResetSequence() {
  IsEnd = false;
  changeType = SequenceType::MAX;
  ErrorStr.clear();
}

void SequenceBase::SetSequence() {
  ResetSequence();
  Begin();
}

std::function<void()> SequenceBase::Finish() {
  return [this] { SetNext(); };
}

std::function<void()> SequenceBase::Retry() {
  return [this] {
    if (!IsEnd) SetSequence();
  };
}

SequenceWrapper::Table& SequenceWrapper::SequenceTable() {
  static RunLocal<Table> table{[] { return InitSequenceTable(); }};
  return *table;
}

SequenceBase* SequenceWrapper::GetSequenceType(SequenceType type) {
  const auto found = SequenceTable().find(type);
  return found != SequenceTable().end() ? found->second.get() : nullptr;
}

SequenceBase* SequenceWrapper::GetSequenceIndex(int index) {
  SequenceBase* step = index >= 0 && index < std::ssize(SequenceList) ? GetSequenceType(SequenceList[index]) : nullptr;
  CurIndex = step ? index : -1;
  return step;
}

void SequenceWrapper::SetDelegate(std::function<void()> allcomplate, StepAction perplay, StepAction perend,
                                  StepAction error) {
  TotalComplete = std::move(allcomplate);
  PlaySequence = std::move(perplay);
  EndSequence = std::move(perend);
  ErrorSequence = std::move(error);
}

void SequenceWrapper::StartSequence(SequenceType type) {
  current_ = GetSequenceType(type);
  CurIndex = 0;
  if (current_) current_->SetSequence();
}

// A step that ends as soon as it begins, as one with nothing to ask does, hands on within the same frame, and so does
// one that its check finds ended. Each step is looked at once a frame, and again only when its check has just ended
// it, so a list that diverts in a circle still moves a step a frame.
void SequenceWrapper::UpdateSequenceWrapper() {
  std::vector<const SequenceBase*> looked;
  bool endedByItsCheck = false;
  while (current_ && (endedByItsCheck || std::ranges::find(looked, current_) == looked.end())) {
    const SequenceBase* step = current_;
    const bool wasWaiting = step->keepWaiting() && step->ErrorStr.empty();
    looked.push_back(step);
    UpdateStep();
    if (current_ && current_->keepWaiting() && current_->ErrorStr.empty()) return;
    endedByItsCheck = !endedByItsCheck && wasWaiting && current_ == step && step->ErrorStr.empty();
  }
}

void SequenceWrapper::UpdateStep() {
  if (!current_) return;
  if (!current_->ErrorStr.empty()) {
    if (ErrorSequence) ErrorSequence(*current_);
  } else if (!current_->keepWaiting()) {
    if (EndSequence) EndSequence(*current_);
    current_->Prev = current_->Next = nullptr;
    if (current_->changeType == SequenceType::MAX && !Advance()) return;
  }
  if (current_->changeType != SequenceType::MAX) Divert();
  current_->PerCheckState();
}

bool SequenceWrapper::Advance() {
  SequenceBase* next = GetSequenceIndex(CurIndex + 1);
  if (!next) {
    // Idle first, so that the callback may start another list.
    current_ = nullptr;
    PlaySequence = ErrorSequence = nullptr;
    if (const auto complete = std::exchange(TotalComplete, nullptr)) complete();
    return false;
  }
  Log::Info("Change Sequence : {0}", next->type());
  next->Prev = current_;
  Play(*next);
  return true;
}

// `CurIndex` stays, so the list resumes after the step that diverted.
void SequenceWrapper::Divert() {
  if (EndSequence) EndSequence(*current_);
  if (SequenceBase* target = GetSequenceType(current_->changeType)) {
    Play(*target);
  } else {
    Log::Error("Not Find Sequence : {0}", current_->changeType);
  }
}

void SequenceWrapper::Play(SequenceBase& step) {
  current_ = &step;
  step.SetSequence();
  if (PlaySequence) PlaySequence(step);
}

float SequenceWrapper::GetProgress() const {
  if (SequenceList.empty()) return 0;
  return static_cast<float>(CurIndex + addIndex + 2) / static_cast<float>(std::ssize(SequenceList) + addMax);
}

void SequenceWrapper::SetAddProgress(int cur, int max) {
  addIndex = cur;
  addMax = max;
}

}  // namespace Tumbleroo::OutGame
