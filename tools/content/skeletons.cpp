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

/// Gives the parts of a shared rig this figure's pictures: `prefix` is what the star in "*_head" stands for, and
/// `sprites` gives a named part another picture, or with "" leaves it out.
void Dress(Value& skeleton) {
  const std::string prefix = skeleton["prefix"].AsText();
  const Value sprites = skeleton["sprites"];
  skeleton.Erase("prefix");
  skeleton.Erase("sprites");
  Value* parts = skeleton.Find("parts");
  if (!parts) return;
  for (const auto& [name, sprite] : sprites.members()) {
    const auto part = std::ranges::find_if(parts->items(), [&](const Value& p) { return p["name"].AsText() == name; });
    if (part == parts->items().end()) sprite.Fail("no part is named '" + name + "'");
    part->Set("sprite", sprite);
  }
  std::erase_if(parts->items(), [](const Value& part) { return part["sprite"].AsText().empty(); });
  for (Value& part : parts->items()) {
    part.Set("sprite", engine::ReplaceAll(part["sprite"].AsText(), "*", prefix)).CopyOrigin(part);
  }
}

void CompileSkeletons(Build& build) {
  for (const fs::path& file : build.Files("skeletons", ".yaml")) {
    if (file.filename().string().starts_with('_')) continue;
    build.Try([&] {
      const std::string name = build.NameOf(file, "skeletons");
      Value skeleton = LoadSkeleton(build, file);
      Dress(skeleton);
      engine::FromValue<engine::SkeletonData>(skeleton, build.Checked());
      build.Declare("skeleton", name);
      build.Write("skeletons/" + name + ".json", engine::DumpJson(skeleton));
    });
  }
}

const Step kSkeletons("skeletons", Phase::Animations, CompileSkeletons);

}  // namespace
}  // namespace content
