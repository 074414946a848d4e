/*
 * Names the kinds of main, sub and popup screen, with None for no screen and Max after the last
 * kind.
 */
#pragma once

#include "engine/base/enum.h"

namespace Tumbleroo::OutGame {

// A kind's name is also that of its template in "QVR/Prefabs/OutgameUI/".

ENUM(eOutGameMainUIType, None, MU_Intro, MU_MainMenu, MU_IngameLoading, MU_OutgameLoading, MU_Character,
     MU_CharacterSelect, MU_CharGacha, MU_FirstOpening, Max);

ENUM(eOutGameSubUIType, None, SU_Mail, SU_Achieve, SU_Option, SU_StageReady, SU_Quest, SU_UserInfo, SU_UserCharList,
     SU_BuildingRestoreEffect, SU_CharacterPuzzle, SU_BuildingRestoreInfoPopup, SU_CharacterGet,
     SU_BuildingRestoreCompleteEffect, SU_LuckyCapsule, SU_GoldCharge, SU_ChapterOpenDialogue, SU_ChestOpenEffect,
     SU_ImageNotice, SU_CharInfo, Max);

// The back key handler over the puzzle singles out POP_OneBtn, POP_TwoBtn and POP_BuyItem and
// closes them through OnClickClose, so a new popup with an action to run on closing needs a place
// there too.
ENUM(eOutGamePopUpUIType, None, POP_OneBtn, POP_TwoBtn, POP_BuyItem, POP_ItemGet, POP_MonthlyGet, POP_SpecialPuzzleDesc,
     POP_AttendanceEvent, POP_LoginReward, POP_ReviewRequest, POP_FirstChapterReward, POP_BuildingRewardDesc,
     POP_RubyShop, POP_HeartCharge, POP_Friend, POP_FriendLumio, Max);

}  // namespace Tumbleroo::OutGame
