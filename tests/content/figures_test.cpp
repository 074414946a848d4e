/*
 * Goes through the character rows of the master data and loads, through a real resource manager,
 * what is looked up by a character's id: its figure with animations and effect bones, its card,
 * its quest icon and its puzzle pieces.
 */
#include "engine/animation/skeleton.h"
#include "foundation/resources/resource_manager.h"
#include "masterdata/data_manager.h"
#include "support/engine_test.h"

namespace Tumbleroo::OutGame {
namespace {

using Figures = test_support::EngineTest;

// The game asks for all of these by name, so the content compiler cannot see that one is missing.
TEST_F(Figures, EveryCharacterHasItsModelAndItsPictures) {
  ResourceManager& resources = Templates::Instantiate("managers/resource_managers").Require<ResourceManager>();
  for (const mst_character& character : DataManager::Getmst_characters()) {
    SCOPED_TRACE(character.id);
    // The `->` needs a figure to exist, so a character without one stops the test here, while the
    // checks below report each gap and carry on.
    const Skeleton& figure = resources.InstantiateSpin(character.id, 0, "UI")->Require<Skeleton>();
    EXPECT_EQ(figure.skeleton.name, Format("characters/{0}", character.id));
    for (const char* name : {"stand", "action", "happy", "joy", "sad", "uneasy", "surprised"})
      EXPECT_TRUE(figure.HasAnimation(name)) << name;
    for (const char* bone : {"panic", "exclamation", "sad1", "sad2", "star1", "star2", "star3"})
      EXPECT_TRUE(figure.BonePosition(Format("eff_{0}", bone))) << bone;

    EXPECT_TRUE(resources.LoadCharacterCard(character.id));
    EXPECT_TRUE(resources.LoadQuestIconImg(character.id));
    // Pieces count from 1: a `piece_vol` of 3 asks for pieces 1, 2 and 3, and 0 asks for none.
    for (int piece = 1; piece <= character.piece_vol; ++piece)
      EXPECT_TRUE(PuzzleAtlas{character.id}.Piece(piece)) << piece;
  }
}

}  // namespace
}  // namespace Tumbleroo::OutGame
