#pragma once

#include "engine/base/enum.h"

// The enumerations of the master data. The database stores their numbers, so members are only ever appended.
namespace MyData::Data {

/// The kind of an amount of goods. An amount is a triple: this kind, a "price" that says which one (the id of an
/// item, character, product or package) and a volume. A member's name is the string key of its display name.
ENUM(eGoodsType, None, Cash, Ruby, Gold, Heart, InfiniteHeart, CapsuleTicket, CouponNormal, CouponPremium,
     CouponClassFix, Character, Item, Exp, PackageItem, CharacterPiece, CharSpecialPiece, SpecialPackage);

/// Whether an item is chosen before a stage or used during it.
ENUM(eItemKind, None, Ready, Ingame);

/// What skills and quests can name on the board: colours (2 to 8), specials and their combinations (9 to 24), then
/// obstacles and devices. A member's name is the string key of its display name.
ENUM(eBlockKind, None, Random, Bear_Watson, Chick_Hood, Dog_Toto, Cat_Yoyo, Rabbit_Luna, Sheep_Kuku, Owl_Bobo,
     Horizontal, Vertical, Big, Butterfly, Rainbow, Cross, BigCross, BigBig, CrossRainbow, BigRainbow, RainbowParty,
     ButterFlower, HorizontalFly, VerticalFly, BigFly, RainbowFly, PoisonMushroom, Hay, BackPioson, Locked, Ice,
     Hypnosis, BlockMaterial, HidingMaterial, EggWorker, AnimalBox, CharSpecialPiece, SpiderWeb, Rocks, Boss, Hypnotics,
     CellWater, CellWall, CellCreatePortal, AnimalLock, BackAntidotes, WaterStart, WaterFinish, WaterContinue, Stun_1,
     Stun_2, Turret, BlockRocks, AttackEgg, Television, Amp, SingleNote, DoubleNote, Heart, RiceCake, Pudding,
     RandomDice);

/// A stage's mission. "mission_" and the member's name is the string key of its title.
ENUM(eStageKind, None, Score, Drop, Collection, RemovePoison, Find, RemoveHypnosis, HitBoss, FindHay, RescueEggWorker,
     RemoveHay, RemoveIce, FindIce, SpreadAntidotes, Television, Amp, HeartBank, NosheeBag, DropNoshee, RemoveRiceCake,
     Random_Dice);

/// What fills one placeholder of a mail's text.
ENUM(eMailMsgParameter, None, NickName, Goods, GoodsVolume, GoodsName, UnpackedItem, MsgValue);

/// A flag that may be left unset. Only `True` switches a feature on.
ENUM(eFact, None, True, False);

/// The event that opens a tutorial on the map.
ENUM(eTutoOpenID, None, First_Restore_Effect_End, First_Restore_Reward, Second_Restore_Reward, Lack_Of_Score,
     First_Tuto_Start);

/// The action that completes a running tutorial.
ENUM(eTutoCompleteID, None, Use_Gold_Coupon, Get_RestoreReward, Click_RestorePopup_Confirm);

/// The screen on which a tutorial step may start.
ENUM(eTutoStepStartScene, None, Worldmap, Restore_Popup, Character_List, Character_Gacha, Character_Get_Popup,
     Character_Info, Character_Puzzle, ItemGet_Popup);

/// The event that a tutorial step waits for.
ENUM(eTutoStepStartEvent, None, After_RestoreEffect, After_Map_BuildEffect, After_Popup_BuildEffect,
     Before_Map_BuildEffect, After_Map_NeedScore, After_RestoreInfoPopup_OpenAnimEnd, After_ItemGetPopup_OpenAnimEnd);

/// The button that a tutorial step points at.
ENUM(eTutoBTNInfo, None, First_Building, BuildInfo_Close, Btn_Character, Btn_Gacha, Btn_New_Char_Info, Btn_Char_Select,
     Btn_Puzzle, Btn_Gold_Coupon, BuildInfo_Resources, BuildInfo_Rward, NeedScore_Building, First_Character,
     BuildInfo_ConfirmBtn, Btn_Restore, BuildInfo_RewardBtn, ItemGet_ConfirmBtn, Character_Close);

/// Which talk box a tutorial step shows.
ENUM(eTutoTalkType, None, Center_Side, Bottom_Side, Center_Front, Bottom_Front);

ENUM(eTutoNextScenes, None);

/// The screen that a tutorial step closes when it ends.
ENUM(eTutoCloseScenes, None, Character_Get_Popup);

}  // namespace MyData::Data

namespace Tumbleroo {
using namespace MyData::Data;
}
