/*
 * Checks how pictures, figures, map parts and fonts are loaded, and above all what is handed out
 * when one of them is missing. Pictures come from a scripted local server: WWWPicture starts a
 * request under a key, frames must run for the answer to arrive, and GetWWWPicture then reads the
 * result. The server's request count shows whether a picture was asked for again.
 */
#include "foundation/resources/resource_manager.h"

#include "engine/io/crypto.h"
#include "engine/scene/layering.h"
#include "foundation/corvane/util.h"
#include "foundation/text/font_manager.h"
#include "support/engine_test.h"
#include "support/scripted_server.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr const char* kRedPixelPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC";

class ResourceManagerTest : public test_support::EngineTest {
 protected:
  ResourceManager& resources = Templates::Instantiate("managers/resource_managers").Require<ResourceManager>();
  test_support::ScriptedServer server;
  Image picture;
};

TEST_F(ResourceManagerTest, APictureIsFetchedOnceAndForgottenWithTheCaches) {
  server.Serve("/pip.png", Crypto::FromBase64(kRedPixelPng));
  resources.WWWPicture("pip", server.Url("/pip.png"));
  // The key is already being fetched, so this call sends nothing and the server sees one request.
  resources.WWWPicture("pip", server.Url("/pip.png"));
  // The false result means the fetch is not done, yet the output is still set, to the default
  // picture.
  EXPECT_FALSE(resources.GetWWWPicture("pip", picture));
  EXPECT_EQ(picture, resources.LoadDefaultPicture());
  RunFrames(2);
  EXPECT_TRUE(resources.GetWWWPicture("pip", picture));
  EXPECT_EQ(picture.size(), Vec2(1, 1));
  EXPECT_EQ(server.Requests().size(), 1u);

  resources.WWWPicture("late", server.Url("/pip.png"));
  // The request for "late" is still under way here. Its answer must not bring the entry back after
  // the caches were cleared.
  resources.ClearAllTexture();
  RunFrames(2);
  EXPECT_FALSE(resources.IsWWWPicture("pip"));
  EXPECT_FALSE(resources.IsWWWPicture("late"));
}

TEST_F(ResourceManagerTest, AFigureStandsOnItsShadowAndAnUnknownCharacterIsTheDefaultOne) {
  Object& parent = Object::Create("Card");
  // No figure exists for 5, so the default one is built. The order given goes to the figure, and
  // its shadow is drawn one step behind, at 39.
  const Object& figure = *resources.InstantiateCharacterSkeleton(/*npcID=*/5, parent, 40);
  EXPECT_THAT(figure.name, testing::StartsWith("skeleton_object"));
  EXPECT_EQ(figure.scale, Vec2(0.55f));
  EXPECT_EQ(figure.Require<Layered>().sortingOrder, 40);
  EXPECT_EQ(figure.Find("Shadow")->Require<Layered>().sortingOrder, 39);
  EXPECT_FALSE(resources.IsExitsCharacterSkeleton(5));
  EXPECT_TRUE(resources.IsExitsCharacterSkeleton(202101));
}

TEST_F(ResourceManagerTest, AnythingButAPictureLeavesTheDefaultOneWithoutAnotherTry) {
  server.Serve("/page.html", "<html>");
  // The three cases are an answer that is no picture, an address with nothing behind it, and a
  // text that is no address. The last one never reaches the server, which is why two requests are
  // counted.
  for (const std::string& url : {server.Url("/page.html"), server.Url("/gone"), std::string("Not Yet Pic Url")}) {
    resources.WWWPicture(url, url);
    RunFrames(5);
    EXPECT_TRUE(resources.IsWWWPicture(url));
    // True here means that the attempt is over, not that it worked: the picture handed out is
    // still the default one.
    EXPECT_TRUE(resources.GetWWWPicture(url, picture));
    EXPECT_EQ(picture, resources.LoadDefaultPicture());
  }
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(ResourceManagerTest, WhatIsMissingIsNoError) {
  EXPECT_FALSE(resources.IsExitsCharacterSkeleton(1));
  EXPECT_EQ(resources.LoadCharacterCard(1), resources.LoadCharacterCard(ResourceManager::kDefaultCharacter));
  EXPECT_FALSE(resources.LoadPuzzleAtlas(1));
  EXPECT_FALSE(resources.LoadMapText("MapPiece9999"));
  EXPECT_FALSE(resources.LoadMapDecorObjectTemplate("Build_99-z"));
  // The first number is padded to two digits and the second becomes a letter, so 3 and 2 give 03
  // and b.
  EXPECT_EQ(ResourceManager::BuildingName(3, 2), "Build_03-b");
}

TEST_F(ResourceManagerTest, ALanguageWithoutAFontGetsTheEnglishOne) {
  FontManager::Instance->ChangeFont("ja");
  // The font template's name can differ from the language code: "ja" uses "jp".
  EXPECT_EQ(FontManager::Instance->targetFontTemplate, "jp");
  FontManager::Instance->ChangeFont("id");
  EXPECT_EQ(FontManager::Instance->currentLanguage, "en");
  EXPECT_GT(Corvane::Util::GetStringSize("longer", "", 20, false).x,
            Corvane::Util::GetStringSize("a", "", 20, false).x);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
