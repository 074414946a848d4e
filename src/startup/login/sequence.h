#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The kinds of login step. `MAX` also stands for "no step".
ENUM(SequenceType, INTROSTATE, SQLDATACHECKSTATE, SERVERSTATE, JOINCHECK, CHARACTERINFO, CHARACTERPIECE, PLATFORMFRIEND,
     INVITEFRIEND, GAMEFRIEND, QUESTINFO, ITEMINFO, STAGEINFO, MAILINFO, ETCINFO, SETTING, TUTORIAL, IMAGENOTICE,
     LOGINREWARDINFO, WAIT, END, DATAPATCHCHECK, DATAPATCH, DATALOAD, DATAPATCHEND, GAMEDATALOAD = 25, MONTHLYINFO,
     CHECKPUSH, OPENEVENT, CHARACTERPACKAGE, MAX);

/// One step of the login. It ends by `SetNext`, or leaves by setting `changeType`. A routine can `co_await` it.
class SequenceBase {
 public:
  explicit SequenceBase(SequenceType type = SequenceType::MAX, std::string message = "")
      : type_(type), message_(std::move(message)) {}
  virtual ~SequenceBase() = default;
  SequenceBase(const SequenceBase&) = delete;
  SequenceBase& operator=(const SequenceBase&) = delete;

  SequenceType type() const { return type_; }
  /// What the step is doing, for developers.
  const std::string& Message() const { return message_; }
  bool keepWaiting() const { return !IsEnd; }
  operator Wait() const {
    return Until([this] { return IsEnd; });
  }

  /// Resets the step and starts it.
  void SetSequence();
  void ResetSequence();
  /// Called once a frame while the step is current.
  virtual void PerCheckState() {}
  void SetNext() { IsEnd = true; }

  bool IsEnd = false;
  /// The step to divert to.
  SequenceType changeType = SequenceType::MAX;
  /// Not empty when the step has failed.
  std::string ErrorStr;
  SequenceBase* Prev = nullptr;
  SequenceBase* Next = nullptr;

 protected:
  /// Starts the step's work.
  virtual void Begin() {}

  /// For a request's callbacks: ends this step; runs it again, unless it has ended meanwhile.
  std::function<void()> Finish();
  std::function<void()> Retry();

 private:
  SequenceType type_;
  std::string message_;
};

/// Runs a list of steps, one frame at a time. The step objects are shared by all runners and outlast a restart.
class SequenceWrapper {
 public:
  using StepAction = std::function<void(SequenceBase&)>;
  using Table = std::map<SequenceType, std::unique_ptr<SequenceBase>>;

  /// One object for each kind of step that has one.
  static Table& SequenceTable();
  /// Null for a kind without an object.
  static SequenceBase* GetSequenceType(SequenceType type);
  /// Moves `CurIndex` to that entry of the list; to -1, giving null, when it has no step.
  SequenceBase* GetSequenceIndex(int index);

  void SetSequenceList(std::vector<SequenceType> list) { SequenceList = std::move(list); }
  /// `perplay` is not called for the first step. `error` is called on every frame on which the step has an `ErrorStr`.
  void SetDelegate(std::function<void()> allcomplate, StepAction perplay, StepAction perend, StepAction error);
  void StartSequence(SequenceType type);
  void UpdateSequenceWrapper();

  bool IsEnd() const { return current_ == nullptr; }
  SequenceBase* current() const { return current_; }

  /// Reaches 1 during the last step, and falls back to 0 after it.
  float GetProgress() const;
  /// Adds a share of `max` parts to the progress, of which number `cur` is under way.
  void SetAddProgress(int cur, int max);

 private:
  static Table InitSequenceTable();
  /// Hands on from the current step when it has ended, or looks at it once.
  void UpdateStep();
  /// False when the list has run out.
  bool Advance();
  void Divert();
  void Play(SequenceBase& step);

  SequenceBase* current_ = nullptr;
  std::vector<SequenceType> SequenceList;
  int CurIndex = -1;
  int addIndex = -1;
  int addMax = 0;
  StepAction ErrorSequence, PlaySequence, EndSequence;
  std::function<void()> TotalComplete;
};

}  // namespace Tumbleroo::OutGame
