/*
 * Writes the callbacks of a Probe as "name.what" entries into a journal shared by all probes,
 * which the tests take and compare.
 */
#include "probe.h"

#include "engine/base/run_local.h"
#include "engine/scene/register.h"
#include "support/inline_template.h"

namespace engine {
namespace {

RunLocal<std::vector<std::string>> journal;

}  // namespace

REGISTER_COMPONENT(Probe, FIELDS(notesFrames, target, peers, actions, number), OPERATIONS(Note));

std::string Probe::TakeJournal() { return Join(std::exchange(*journal, {}), " "); }

void Probe::Note(const std::string& what) {
  const bool everyFrame = what == "Frame" || what == "Late" || what == "Begin";
  if (notesFrames || !everyFrame) journal->push_back(ReplaceAll(object().name, "(Clone)", "") + "." + what);
  // Runs even when the entry was muted, and after it was written, so what the hook sets off is
  // noted later.
  if (const auto hook = hooks.find(what); hook != hooks.end()) hook->second();
}

Object& SceneTest::Make(const std::string& yaml) {
  Object& object = test_support::MakeFromYaml(yaml);
  Probe::TakeJournal();
  return object;
}

}  // namespace engine
