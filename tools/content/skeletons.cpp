#include "content/step.h"
#include "engine/animation/skeleton.h"
#include "engine/io/yaml.h"

namespace content {
namespace {

constexpr int kDeepestExtends = 8;

/// Works out `extends`: bones and animations are merged by name, and anything else is replaced.
Value LoadSkeleton(const Build& build, const fs::path& file, int depth = 0) {
  Value own = engine::LoadYaml(file);
  const Value* parent = own.Find("extends");
  if (!parent) return own;
  const fs::path parentFile = build.source() / "skeletons" / (parent->AsText() + ".yaml");
  if (depth > kDeepestExtends || !fs::exists(parentFile)) parent->Fail("cannot extend '" + parent->AsText() + "'");
  Value merged = LoadSkeleton(build, parentFile, depth + 1);
  for (const auto& [key, value] : own.members()) {
    if (Value* inherited = merged.Find(key); inherited && inherited->IsMap()) {
      for (const auto& [name, entry] : value.members()) inherited->Set(name, entry);
    } else if (key != "extends") {
      merged.Set(key, value);
    }
  }
  return merged;
}

void CompileSkeletons(Build& build) {
  for (const fs::path& file : build.Files("skeletons", ".yaml")) {
    if (file.filename().string().starts_with('_')) continue;
    build.Try([&] {
      const std::string name = build.NameOf(file, "skeletons");
      Value skeleton = LoadSkeleton(build, file);
      // A rig that several figures share names its pictures "*_head", and each figure says what the star stands for.
      const std::string prefix = skeleton["prefix"].AsText();
      skeleton.Erase("prefix");
      if (Value* parts = skeleton.Find("parts")) {
        for (Value& part : parts->items()) {
          part.Set("sprite", engine::ReplaceAll(part["sprite"].AsText(), "*", prefix)).CopyOrigin(part);
        }
      }
      engine::FromValue<engine::SkeletonData>(skeleton, build.Checked());
      build.Declare("skeleton", name);
      build.Write("skeletons/" + name + ".json", engine::DumpJson(skeleton));
    });
  }
}

const Step kSkeletons("skeletons", Phase::Animations, CompileSkeletons);

}  // namespace
}  // namespace content
